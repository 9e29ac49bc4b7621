#pragma once
// The pattern of the e-mail check (RegexUtilities::IsValidEmail), matched
// ignoring case against the address with its domain in ASCII form.

#include <string_view>

namespace gn {

// The address pattern. Every repetition in it can match in one way only, so
// the engine never backtracks more than a bounded amount per character and the
// check runs in linear time:
// - the local part is either a quoted text: the quote, then everything up to
//   the last unescaped quote followed by "@" on the line (a domain holds no
//   quote, so no earlier one could be followed by a valid domain); or a letter
//   or digit, then letters, digits, the listed signs and single dots, the last
//   being a letter or digit, up to the "@";
// - the domain is an IPv4 address in square brackets, or labels (a letter or
//   digit, then letters, digits and hyphens) each followed by a dot, taken all
//   at once, and a last label of 2 to 24 characters starting and ending with a
//   letter or digit.
// "(?(?=x)yes|no)" chooses the branch by the next character.
inline constexpr std::string_view kEmailPattern =
    R"RE(^(?(?=")(?>".+(?<!\\)"@)|[0-9a-z](?:\.(?!\.)|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*+(?<=[0-9a-z])@)(?(?=\[)\[(?:\d{1,3}\.){3}\d{1,3}\]|(?:[0-9a-z][-0-9a-z]*+\.)++[a-z0-9][\-a-z0-9]{0,22}[a-z0-9])$)RE";

}  // namespace gn
