#pragma once

#include <string>
#include <string_view>

// Text helpers shared by the layers. Strings are UTF-8 bytes; invalid sequences pass unchanged.

// True when a and b are equal ignoring letter case (Unicode case folding), as String
// equality is everywhere in the program.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The text as one POSIX shell word: wrapped in single quotes, each ' written as '\''.
// Any byte but NUL reaches the command unchanged.
std::string shellQuote(std::string_view text);

// The text as it may stand between single quotes that the caller writes itself: each ' is
// written as '\'' and everything else is left alone, so text without ' is returned as is.
std::string shellQuoteBody(std::string_view text);
