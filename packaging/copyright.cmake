# Writes Debian's machine-readable copyright file from LICENSE, so that the
# licence's text is kept in one place.  Debian calls the MIT licence of
# that text "Expat", "MIT" being the name of several.
#   cmake -DLICENSE=<LICENSE> -DTEMPLATE=<copyright.in> -DOUTPUT=<file> -P copyright.cmake
file(READ "${LICENSE}" text)
if(NOT text MATCHES "\nCopyright \\(c\\) ([^\n]+)\n(.*)")
  message(FATAL_ERROR "${LICENSE} has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" body)
# One space before every line of the text, and a dot on the empty ones.
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " LICENSE_TEXT " ${body}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
