// Bracketed text that is no keyword but was probably meant as one: a
// keyword with a typing slip ([USRNAME]), with a space inside the brackets
// ([CLS ], [GOTOXY (5,10)]), with its numbers but no parentheses ([UP 3]),
// or with arguments not closed ([GOTOXY(5,10]). Text that is plainly not
// meant as a keyword, such as [Q], [1-9] or [Note (see below)], is none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tokens, brackets included, that `inner` (the text between the
// brackets) was probably meant to be, in the order of their spellings;
// none when nothing is near. Of the keywords nearest to a slip, those that
// the typed name begins with, or that begin with it, are the ones meant
// ([HIGHT]: [HIGH]); when none does, all the nearest are.
std::vector<std::string> NearKeywords(std::string_view inner);
