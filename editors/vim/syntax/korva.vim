" Vim syntax file
" Language: sources of the Solvane BBS's display files (korva)
" The keywords in brackets by class, their arguments and the include's file
" name, in any case as the compiler reads them. Text outside them is copied
" to the display file as it is and stays plain.

if exists('b:current_syntax')
  finish
endif

syntax case ignore

" Defined first, so that a keyword token, which starts at the same bracket,
" takes its place: a word of letters and digits, as a keyword would be
" written, that is none ([USRNAME], [TIME25]); or a keyword with a space
" inside the brackets that makes the compiler copy it as text ([CLS ],
" [GOTOXY (5,10)]). [Q], [1-9] and [Note (see below)] stay plain.
execute 'syntax match korvaUnknown /\[\a[0-9A-Za-z]\{2,9}\%(' . g:korva#arguments
      \ . '\)\=\]/ contains=korvaArguments'
execute 'syntax match korvaUnknown /\[ *\%(' . join(korva#Keywords(''), '\|') . '\) *\%('
      \ . g:korva#arguments . '\)\= *\]/ contains=korvaArguments'

for [s:class, s:group] in [['action', 'korvaAction'], ['field', 'korvaField'],
      \ ['cursor', 'korvaCursor'], ['colour', 'korvaColour'], ['include', 'korvaInclude']]
  execute 'syntax match' s:group '/' . korva#TokenPattern(korva#Keywords(s:class))
        \ . '/ contains=korvaArguments,korvaIncludeFile'
endfor
unlet s:class s:group

execute 'syntax match korvaArguments /' . g:korva#arguments . '/ contained'
" The word after the spaces that follow INCLUDE.
execute 'syntax match korvaIncludeFile /\%(\[INCLUDE\%(' . g:korva#arguments
      \ . '\)\= \+\)\@<=[^][ ]\+/ contained'

highlight default link korvaAction Statement
highlight default link korvaField Identifier
highlight default link korvaCursor Type
highlight default link korvaColour Constant
highlight default link korvaInclude Include
highlight default link korvaIncludeFile String
highlight default link korvaArguments Number
highlight default link korvaUnknown Error

let b:current_syntax = 'korva'
