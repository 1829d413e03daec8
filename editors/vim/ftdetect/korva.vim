" A *.src file (any case) is a source of the BBS's screens when a keyword
" token stands in its first 50 lines; other *.src files (C, a Windows
" resource) keep the type Vim gives them.
autocmd BufReadPre *.src\c call korva#BeforeRead(expand('<afile>:p'))
autocmd BufRead *.src\c call korva#AfterRead()
" A source read into another buffer with :read is read as CP437 too.
autocmd FileReadPre *.src\c call korva#BeforeRead(expand('<afile>:p'))
autocmd FileReadPost *.src\c call korva#AfterReadInto()
