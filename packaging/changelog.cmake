# SPDX-License-Identifier: ISC
# The Debian changelog, made from NEWS.md, the one place that says what
# changed: each heading "## VERSION (YYYY-MM-DD)" is an entry of that version,
# dated at noon UTC that day, and its "- " items are the entry's items (lines
# that go on an item are indented by two). The items under "## Unreleased"
# make the top entry of a tree between releases (EXPTOOLS_VERSION ending in
# "+dev"), dated by its commit; in a release's tree they are left out, and the
# test "version" fails on them.

# Seconds since 1970 of noon UTC on a date YYYY-MM-DD, from the civil
# calendar's count of days from March.
function(exptools_noon_epoch date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "a date must be YYYY-MM-DD, not '${date}'")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  # The year that the count from March belongs to.
  set(shifted_year ${year})
  if(month LESS_EQUAL 2)
    math(EXPR shifted_year "${year} - 1")
  endif()
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR days
       "${shifted_year} * 365 + ${shifted_year} / 4 - ${shifted_year} / 100 + ${shifted_year} / 400 + ${day_of_year} - 719468")
  math(EXPR epoch "${days} * 86400 + 43200")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# A time in seconds since 1970 in the changelog's form ("Tue, 22 Dec 2026
# 12:00:00 +0000"): string(TIMESTAMP) writes SOURCE_DATE_EPOCH where it is set.
function(exptools_changelog_date epoch out)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

# The changelog of NEWS file news, into the variable out. commit_epoch dates
# the unreleased entry.
function(exptools_changelog news version maintainer commit_epoch out)
  file(STRINGS ${news} lines)
  # The items under each heading, by its version ("unreleased" for the
  # "Unreleased" one), in the order of the file.
  set(sections "")
  set(current "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## Unreleased$")
      set(current unreleased)
    elseif(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9-]+)\\)$")
      set(current ${CMAKE_MATCH_1})
      set(date_${current} ${CMAKE_MATCH_2})
    elseif(line MATCHES "^## ")
      message(FATAL_ERROR "${news}: a heading is \"## Unreleased\" or \"## VERSION (YYYY-MM-DD)\", not \"${line}\"")
    elseif(current AND line MATCHES "^- (.*)")
      string(APPEND items_${current} "  * ${CMAKE_MATCH_1}\n")
    elseif(current AND line MATCHES "^  (.*)")
      string(APPEND items_${current} "    ${CMAKE_MATCH_1}\n")
    endif()
    if(line MATCHES "^## ")
      list(APPEND sections ${current})
    endif()
  endforeach()

  set(text "")
  # A tree between releases has an entry of its own, even before anything
  # stands under "Unreleased": the package's version is its top entry's.
  if(version MATCHES "\\+dev$")
    if(NOT DEFINED items_unreleased)
      set(items_unreleased "  * Work since the latest release.\n")
    endif()
    exptools_changelog_date(${commit_epoch} date)
    string(APPEND text "${PROJECT_NAME} (${version}) UNRELEASED; urgency=medium\n\n${items_unreleased}\n"
           " -- ${maintainer}  ${date}\n\n")
  endif()
  foreach(section IN LISTS sections)
    if(section STREQUAL "unreleased")
      continue()
    endif()
    exptools_noon_epoch(${date_${section}} epoch)
    exptools_changelog_date(${epoch} date)
    string(APPEND text "${PROJECT_NAME} (${section}) unstable; urgency=medium\n\n${items_${section}}\n"
           " -- ${maintainer}  ${date}\n\n")
  endforeach()
  # Markdown's code quotes mean nothing in a changelog.
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "\n\n$" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
