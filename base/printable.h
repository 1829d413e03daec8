// Outside text, such as a file name, as it may be printed to a terminal or
// put into a page: it can never move the cursor, change the colours or talk
// to the terminal. Valid UTF-8 stays as it is; control bytes become ^X (^[
// for ESC, ^? for DEL), the C1 controls U+0080 to U+009F and bytes that are
// no UTF-8 become \xNN.
#pragma once

#include <string>
#include <string_view>

std::string Printable(std::string_view text);
