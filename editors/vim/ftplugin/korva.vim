" Vim file type plugin
" Language: sources of the Solvane BBS's display files (korva)
" A source is CP437 bytes with CR LF line ends, written back byte for byte.

if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

call korva#KeepBytes()
" The compiler reads a last line without its CR LF as it reads one with it,
" so Vim adds none the file did not have.
setlocal nofixendofline
" The format has no comments: whatever a comment leader wrote would be shown
" to the caller.
setlocal commentstring= comments=
" Screens are drawn column for column; a tab is a byte of its own.
setlocal noexpandtab textwidth=0

let b:undo_ftplugin = 'setlocal fixendofline< commentstring< comments< expandtab< textwidth<'
