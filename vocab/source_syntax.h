// The bytes of the source format that are no keyword: the brackets of a
// token and the parentheses and comma of its arguments.
#pragma once

constexpr char kOpenBracket = '[';
constexpr char kCloseBracket = ']';
constexpr char kOpenArgs = '(';
constexpr char kCloseArgs = ')';
constexpr char kArgSeparator = ',';
