" The source format as Vim sees it: the keywords by class, the pattern of a
" bracketed token the compiler reads as a keyword, and how a source is read.

" Every keyword, by the class the editors show it in.
let s:keywords = {
      \ 'action': 'PAUSE ABORTOFF ABORTON MOREON MOREOFF BELL CLS',
      \ 'field': 'USERNAME CITYSTAT PASSWORD BUSPHONE HOMPHONE LASTDATE LASTTIME AFLAGS BFLAGS'
      \        . ' CFLAGS DFLAGS CREDIT POSTS MESSREAD SECLVL LOGONS UPLOADS UPLDK DNLOADS DNLDK'
      \        . ' ELAPTIME SCNLGTH FNAME ANSI MORE SCNCLR FSEDIT CALLS LASTCALL ACTMESS LOWMESS'
      \        . ' HIGHMESS PAGES FULLDOW NOUSERS TIME24 DATE CONMIN CONSEC MINUSED SECUSED MINREM'
      \        . ' SECREM TIMELIM BAUD ABDOW DNLIMIT TILEVENT TIMEVENT TERMINAT',
      \ 'cursor': 'CLRSCN SAVECSR RESTCSR UP DOWN RIGHT LEFT HOME GOTOXY CLREOL',
      \ 'colour': 'BLINK REVERSE NORMAL RED YELLOW MAGENTA WHITE BLACK GREEN BLUE CYAN REDBK'
      \         . ' YELLOWBK MAGENTBK WHITEBK BLACKBK GREENBK BLUEBK CYANBK HIGH RESET',
      \ 'include': 'INCLUDE',
      \ }

" The argument part of a token, "(5)" or "(5,10)", as the compiler reads it:
" from the "(", a first argument up to a ")" or ",", the ")", and a second
" argument after a ",", up to its ")" or the end of the token ("(5),10)" is
" one too). The compiler keeps only the digits.
let g:korva#arguments = '([^][),]*\%()\%(,[^][)]*)\=\)\=\|,[^][)]*)\)'

" The keywords of one class ("action", "field", "cursor", "colour",
" "include"), or of all classes when it is empty.
function! korva#Keywords(class) abort
  if a:class ==# ''
    return split(join(values(s:keywords)))
  endif
  return split(s:keywords[a:class])
endfunction

" A pattern of the tokens the compiler reads as one of `names`, brackets
" included, in any case. See note [token pattern].
function! korva#TokenPattern(names) abort
  let l:by_size = {}
  for l:name in a:names
    let l:by_size[len(l:name)] = get(l:by_size, len(l:name), []) + [l:name]
  endfor
  let l:branches = []
  for [l:size, l:same] in items(l:by_size)
    let l:rest = max([0, 8 - l:size])
    let l:after = ['\%(' . g:korva#arguments . '\%( [^][]\{' . l:rest . ',}\)\=\)\=',
          \ ' [^][(]\{' . l:rest . ',}', ' \%([^][)]*(\)\@=[^][)]\{' . l:rest . ',}']
    for l:before in range(l:rest + 1)
      call add(l:after, ' [^][(]\{' . l:before . (l:before == l:rest ? ',' : '') . '}'
            \ . g:korva#arguments . '[^][]\{' . (l:rest - l:before) . ',}')
    endfor
    call add(l:branches, '\%(' . join(l:same, '\|') . '\)\%(' . join(l:after, '\|') . '\)')
  endfor
  return '\c\[\%(' . join(l:branches, '\|') . '\)\]'
endfunction

" Note [token pattern]: a token is a keyword when the name, in any case,
" stands alone in the brackets, or with an argument part after it, "(5)" or
" "(5,10)". More text may follow a space, but only when the token without
" its argument part is longer than eight bytes, for only then is the part
" before the first space the name: [CLS clears] is CLS, [CLS here] is text.
" After a space, the first argument part is removed too, if the token has a
" ")": [GOTOXY (5,10)] counts as "GOTOXY " and is text, and
" [USERNAME (x)] is USERNAME. So the branches for names of one size are:
" maybe the argument part, and after it maybe a space and the rest; a space
" and a rest of enough bytes without "("; one with a "(" but no ")"; and one
" whose argument part stands amid enough bytes, a branch for each count of
" the bytes before it.

" The encoding a source is read and written in: CP437, decoded for the
" screen. A Vim whose 'encoding' is not UTF-8 (started in a locale that is
" not) cannot show CP437's box drawing; it keeps the bytes as they are, in
" its own encoding, so that they are written back unchanged.
function! korva#Encoding() abort
  return &encoding ==# 'utf-8' ? 'cp437' : &encoding
endfunction

" Whether these lines show a source: a keyword token in any of them.
function! korva#ShowsSource(lines) abort
  if !exists('s:any_token')
    let s:any_token = korva#TokenPattern(korva#Keywords(''))
  endif
  for l:line in a:lines
    if l:line =~# s:any_token
      return 1
    endif
  endfor
  return 0
endfunction

" The file format that keeps the bytes of a source, given as readfile()'s
" lines: "dos", unless the file also has bare LFs among its CR LF line ends,
" or only CRs. A bare LF is an ordinary byte of a source line, which Vim
" would write as a line end of its own; read as "unix", the file is written
" back as it was, with the CRs shown as ^M. A file without CRs at all has
" Unix line ends by mistake, which the compiler reads as a single line: read
" as "dos", it is written with CR LF.
function! korva#FileFormatOf(lines) abort
  if len(a:lines) == 1 && a:lines[0] =~# "\r"
    return 'mac'
  endif
  let l:crs = 0
  let l:bare = 0
  for l:line in a:lines[: -2]
    if l:line[-1:] ==# "\r"
      let l:crs += 1
    else
      let l:bare += 1
    endif
  endfor
  return l:crs > 0 && l:bare > 0 ? 'unix' : 'dos'
endfunction

" Before a *.src file is read: when its first 50 lines show a source, it is
" read as CP437 in the file format that keeps its bytes. 'fileencodings' and
" 'fileformats' are global, so they are set for this read alone and
" korva#AfterRead() puts them back.
function! korva#BeforeRead(path) abort
  let s:read = {}
  if !filereadable(a:path)
    return
  endif
  if !korva#ShowsSource(readfile(a:path, 'b', 50))
    return
  endif
  let l:lines = readfile(a:path, 'b')
  let s:read = {'fencs': &fileencodings, 'ffs': &fileformats, 'last': l:lines[-1:]}
  let &fileencodings = korva#Encoding()
  let &fileformats = korva#FileFormatOf(l:lines)
endfunction

" Puts back the global options korva#BeforeRead() set, and gives what it
" found of the file read: {} for a file that is no source.
function! s:EndRead() abort
  let l:read = get(s:, 'read', {})
  let s:read = {}
  if !empty(l:read)
    let &fileencodings = l:read.fencs
    let &fileformats = l:read.ffs
  endif
  return l:read
endfunction

" After a *.src file is read into a buffer of its own: a source gets its
" file type.
function! korva#AfterRead() abort
  let l:read = s:EndRead()
  if empty(l:read)
    return
  endif
  " Neovim drops a Ctrl-Z that ends a file read as "dos", where Vim keeps it
  " in 'endoffile'; it is kept as a last line of its own, without a line end.
  if l:read.last ==# ["\x1a"] && getline('$') !=# "\x1a" && !exists('+endoffile')
    let l:levels = &l:undolevels
    setlocal undolevels=-1
    call append('$', "\x1a")
    let &l:undolevels = l:levels
    setlocal noendofline nomodified
  endif
  set filetype=korva
endfunction

" After a *.src file is read into a buffer with :read.
function! korva#AfterReadInto() abort
  call s:EndRead()
endfunction

" For a buffer of the korva type: a new one is written in korva#Encoding()
" with CR LF; one read otherwise (given the type by hand) is read again so,
" unless it has changes, which would be lost.
function! korva#KeepBytes() abort
  if &l:fileencoding ==# korva#Encoding() || &buftype !=# ''
    return
  endif
  let l:path = expand('%:p')
  if l:path ==# '' || !filereadable(l:path)
    let &l:fileencoding = korva#Encoding()
    setlocal fileformat=dos
    return
  endif
  if &modified
    return
  endif
  let l:format = korva#FileFormatOf(readfile(l:path, 'b'))
  execute 'silent edit ++enc=' . korva#Encoding() . ' ++ff=' . l:format
endfunction
