# Writes the menu entry at install time, when the prefix is known: the entry
# starts the binary by its full path, quoted as freedesktop.org's desktop
# entry format asks when the path holds a space or another reserved
# character.  Expects REVERSI_APP_ID, TEMPLATE and OUTPUT.
set(REVERSI_EXEC "${CMAKE_INSTALL_PREFIX}/games/reversi")
if(REVERSI_EXEC MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  # Inside the quotes \, ", ` and $ take a backslash; then every backslash
  # of the value is doubled, as in any string of a desktop entry.
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" REVERSI_EXEC "${REVERSI_EXEC}")
  string(REPLACE "\\" "\\\\" REVERSI_EXEC "\"${REVERSI_EXEC}\"")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
