// Making texts from outside (names, addresses, tags) fit to be shown in one line. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// `text` as one readable line of well-formed UTF-8: runs of control characters and line breaks
// become one blank, characters that turn the direction of what follows are dropped, stray bytes
// become U+FFFD, blanks at both ends go. At most `max_characters`; a longer text ends in "..." in
// place of what is cut.
std::string ShownText(std::string_view text, std::size_t max_characters);

// `text` without the user and password of every URL in it: "http://me:secret@host/x" becomes
// "http://host/x". Takes the text as it was given, before any decoding.
std::string WithoutUserInfo(std::string_view text);

// A path or URL for a message box: both of the above, and no longer than some lines.
std::string ShownName(std::string_view name);

}  // namespace kv
