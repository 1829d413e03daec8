// Bracketed text that is no keyword but was probably meant as one: a
// keyword with a typing slip ([USRNAME]) or with a space inside the brackets
// ([CLS ], [GOTOXY (5,10)]). Text that is plainly not meant as a keyword,
// such as [Q], [1-9] or [Note (see below)], is none.
#pragma once

#include <string>
#include <string_view>

// The token, brackets included, that `inner` (the text between the
// brackets) was probably meant to be, or empty.
std::string NearKeyword(std::string_view inner);
