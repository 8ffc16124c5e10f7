// SPDX-License-Identifier: ISC
// The sanitizers' hook for the summary line of a report, which they call
// just before the process dies: the watched property and input follow it, so
// that a sanitizer's finding says what it broke too.
#include "finding.hpp"

extern "C" void __sanitizer_report_error_summary(const char* summary) {
  finding::say(summary);
  finding::say("\n");
  finding::say_property();
}
