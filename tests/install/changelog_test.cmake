# The changelog reader (cmake/changelog.cmake) on a changelog of two entries: the newest entry's
# version, and every entry as a metainfo release with its day and its items, continued lines
# joined, the text escaped for XML and its semicolons kept.
#   cmake -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch folder> -P changelog_test.cmake
include("${SOURCE_DIR}/cmake/changelog.cmake")
file(WRITE "${WORK_DIR}/CHANGELOG" [=[
tolvek-colouring (1.1.0) unstable; urgency=medium

  * Pictures & photos: import <yours>; keep them
    across restarts.
  * Faster start.

 -- Tolvek developers <dev@tolvek.org>  Mon, 4 Jan 2027 09:00:00 +0000

tolvek-colouring (1.0.0) unstable; urgency=medium

  * First release.

 -- Tolvek developers <dev@tolvek.org>  Wed, 23 Dec 2026 12:00:00 +0000
]=])
tolvek_read_changelog("${WORK_DIR}/CHANGELOG" READ)
set(expected [=[
    <release version="1.1.0" date="2027-01-04">
      <description>
        <ul>
          <li>Pictures &amp; photos: import &lt;yours&gt;; keep them across restarts.</li>
          <li>Faster start.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-12-23">
      <description>
        <ul>
          <li>First release.</li>
        </ul>
      </description>
    </release>]=])
string(REGEX REPLACE "^\n" "" expected "${expected}")
if(NOT READ_VERSION STREQUAL "1.1.0")
  message(FATAL_ERROR "the newest version read is \"${READ_VERSION}\"")
endif()
if(NOT READ_RELEASES_XML STREQUAL expected)
  message(FATAL_ERROR "the releases read are\n${READ_RELEASES_XML}\nand not\n${expected}")
endif()
