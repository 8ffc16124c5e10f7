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
  set(text "")
  set(entry "")  # the entry being read: its first line, or "" when skipped
  set(trailer "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ")
      if(entry)
        string(APPEND text "${entry}${items}\n${trailer}")
      endif()
      set(entry "")
      set(items "")
      if(line MATCHES "^## Unreleased$")
        if(version MATCHES "\\+dev$")
          exptools_changelog_date(${commit_epoch} date)
          set(entry "${PROJECT_NAME} (${version}) UNRELEASED; urgency=medium\n\n")
          set(trailer " -- ${maintainer}  ${date}\n\n")
        endif()
      elseif(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9-]+)\\)$")
        set(entry_version ${CMAKE_MATCH_1})
        exptools_noon_epoch(${CMAKE_MATCH_2} epoch)
        exptools_changelog_date(${epoch} date)
        set(entry "${PROJECT_NAME} (${entry_version}) unstable; urgency=medium\n\n")
        set(trailer " -- ${maintainer}  ${date}\n\n")
      else()
        message(FATAL_ERROR "${news}: a heading is \"## Unreleased\" or \"## VERSION (YYYY-MM-DD)\", not \"${line}\"")
      endif()
    elseif(entry AND line MATCHES "^- (.*)")
      string(APPEND items "  * ${CMAKE_MATCH_1}\n")
    elseif(entry AND line MATCHES "^  (.*)")
      string(APPEND items "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  if(entry)
    string(APPEND text "${entry}${items}\n${trailer}")
  endif()
  # Markdown's code quotes mean nothing in a changelog.
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "\n\n$" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
