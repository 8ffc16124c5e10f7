// SPDX-License-Identifier: ISC
#include "stackexp/stackexp.hpp"

#include <gtest/gtest.h>

#include "../support/core_tables.hpp"

namespace {

// One call of the core a row, and every byte in every place.
const bool tables = cases::register_core_tables(CASE_DIR, "stackexp",
                                                [](std::string_view text) { return stackexp_core::evaluate(text); });

}  // namespace
