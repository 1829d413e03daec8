" The files of editors/vim in Vim and in Neovim, headless: the keywords by
" class, the highlighting of a screen, which *.src files are sources, and
" that a source is read and written byte for byte. Run by run-editor-test,
" which sets KORVA_RUNTIME, KORVA_FIXTURES, KORVA_WORK and KORVA_RESULT; the
" failures go to KORVA_RESULT, and the editor exits with status 1 on one.
" In a Vim whose 'encoding' is not UTF-8 the bytes are kept undecoded, and
" the cases that type or look for characters beyond ASCII are left out.

let s:unicode = &encoding ==# 'utf-8'

let &runtimepath = $KORVA_RUNTIME . ',' . &runtimepath
filetype plugin on
syntax on

function! s:Open(path) abort
  execute 'silent edit!' fnameescape(a:path)
endfunction

" The syntax group at a byte column of a line, '' for plain text.
function! s:GroupAt(line, column) abort
  return synIDattr(synID(a:line, a:column, 1), 'name')
endfunction

" The bytes of a file as a string, LFs included.
function! s:Bytes(path) abort
  return join(readfile(a:path, 'b'), "\n")
endfunction

function! s:Hex(bytes) abort
  return join(map(range(len(a:bytes)), 'printf("%02x", char2nr(a:bytes[v:val], 0) % 256)'))
endfunction

function! s:WriteBytes(path, bytes) abort
  call writefile(split(a:bytes, "\n", 1), a:path, 'b')
endfunction

" Every keyword that keyword_classes lists is highlighted in its class's
" group, in upper and lower case, and the runtime's lists by class are
" exactly these.
function! s:TestKeywordClasses() abort
  let l:lines = readfile($KORVA_WORK . '/keyword-classes')
  let l:listed = {}
  for l:line in l:lines
    let [l:class, l:keyword] = split(l:line)
    let l:listed[l:class] = get(l:listed, l:class, []) + [l:keyword]
  endfor
  call assert_equal(len(l:lines), len(korva#Keywords('')), 'the number of keywords')
  for [l:class, l:keywords] in items(l:listed)
    call assert_equal(sort(copy(l:keywords)), sort(korva#Keywords(l:class)),
          \ 'the keywords of class ' . l:class)
  endfor
  enew!
  setlocal buftype=nofile
  setfiletype korva
  call setline(1, map(korva#Keywords(''), '"[" . v:val . "] [" . tolower(v:val) . "]"'))
  for l:class in keys(l:listed)
    let l:group = 'korva' . toupper(l:class[0]) . l:class[1:]
    for l:keyword in l:listed[l:class]
      let l:row = index(getline(1, '$'), '[' . l:keyword . '] [' . tolower(l:keyword) . ']') + 1
      for l:column in [2, len(l:keyword) + 5]
        call assert_equal(l:group, s:GroupAt(l:row, l:column),
              \ getline(l:row) . ' at column ' . l:column)
      endfor
    endfor
  endfor
  bwipeout!
endfunction

" The group of a piece of a screen: [text, byte of it (from 0), group].
let s:highlights = [
      \ ['[CLS]', 0, 'korvaAction'],
      \ ['[HIGH]', 1, 'korvaColour'],
      \ ['[BLUEBK]', 7, 'korvaColour'],
      \ ['[username]', 3, 'korvaField'],
      \ ['[GOTOXY(5,10)]', 1, 'korvaCursor'],
      \ ['[GOTOXY(5,10)]', 7, 'korvaArguments'],
      \ ['[GOTOXY(5,10)]', 10, 'korvaArguments'],
      \ ['[GOTOXY(5,10)]', 13, 'korvaCursor'],
      \ ['[up(12)]', 4, 'korvaArguments'],
      \ ['[RED(5)]', 1, 'korvaColour'],
      \ ['[RED(5)]', 4, 'korvaArguments'],
      \ ['[PAUSE]', 1, 'korvaAction'],
      \ ['[YellowBK]', 1, 'korvaColour'],
      \ ['[CLREOL]', 1, 'korvaCursor'],
      \ ['[TIME24]', 5, 'korvaField'],
      \ ['[INCLUDE news.src]', 1, 'korvaInclude'],
      \ ['[INCLUDE news.src]', 9, 'korvaIncludeFile'],
      \ ['[INCLUDE news.src]', 16, 'korvaIncludeFile'],
      \ ['[INCLUDE news.src]', 17, 'korvaInclude'],
      \ ['[Include  Parts(1).txt and more]', 10, 'korvaIncludeFile'],
      \ ['[Include  Parts(1).txt and more]', 24, 'korvaInclude'],
      \ ['[USERNAME now]', 11, 'korvaField'],
      \ ['[CLS clears]', 6, 'korvaAction'],
      \ ['[CLS here]', 1, ''],
      \ ['[USRNAME]', 1, 'korvaUnknown'],
      \ ['[USERNAMES]', 1, 'korvaUnknown'],
      \ ['[TIME25]', 1, 'korvaUnknown'],
      \ ['[CLS ]', 1, 'korvaUnknown'],
      \ ['[GOTOXY (5,10)]', 1, 'korvaUnknown'],
      \ ['[USERNAME (x)]', 1, 'korvaField'],
      \ ['[CLS (x) ab]', 1, ''],
      \ ['[CLS ab (x) cd]', 1, 'korvaAction'],
      \ ['[CLS here (x]', 1, 'korvaAction'],
      \ ['[CLS (x]', 1, ''],
      \ ['[Q]', 1, ''],
      \ ['[1-9]', 1, ''],
      \ ['[Note (see below)]', 1, ''],
      \ ['[[CLS]]', 0, ''],
      \ ['[[CLS]]', 2, 'korvaAction'],
      \ ['[[CLS]]', 6, ''],
      \ ['Hello', 0, ''],
      \ ]
if s:unicode
  call add(s:highlights, ["\u2550\u2550\u2557", 0, ''])
endif

function! s:TestHighlights() abort
  call s:Open($KORVA_FIXTURES . '/screen.src')
  for [l:text, l:byte, l:group] in s:highlights
    let l:row = search('\V' . escape(l:text, '\'), 'cw')
    call assert_notequal(0, l:row, l:text . ' is in screen.src')
    if l:row != 0
      let l:column = col('.') + l:byte
      call assert_equal(l:group, s:GroupAt(l:row, l:column), l:text . ' at byte ' . l:byte)
    endif
  endfor
endfunction

" [fixture, name it is opened as, file type]: a source by its content,
" whatever the case of its extension; other *.src files as Vim takes them
" ('-' for any type but korva).
let s:detections = [
      \ ['screen.src', 'screen.src', 'korva'],
      \ ['screen.src', 'WELCOME.SRC', 'korva'],
      \ ['screen.src', 'Menu.Src', 'korva'],
      \ ['hello.src', 'hello.src', '-'],
      \ ['strings.src', 'strings.src', '-'],
      \ ['robot.src', 'robot.src', 'krl'],
      \ ['late.src', 'late.src', '-'],
      \ ]

function! s:TestDetection() abort
  let l:encodings = &fileencodings
  let l:formats = &fileformats
  for [l:fixture, l:name, l:type] in s:detections
    let l:path = $KORVA_WORK . '/' . l:name
    call s:WriteBytes(l:path, s:Bytes($KORVA_FIXTURES . '/' . l:fixture))
    call s:Open(l:path)
    if l:type ==# '-'
      call assert_notequal('korva', &filetype, l:name . ' (' . l:fixture . ')')
    else
      call assert_equal(l:type, &filetype, l:name . ' (' . l:fixture . ')')
    endif
    if l:type ==# 'korva'
      call assert_equal([korva#Encoding(), 'dos', 0, '', 'korva'],
            \ [&fileencoding, &fileformat, &fixendofline, &commentstring, b:current_syntax],
            \ l:name . ': encoding, format, fixendofline, commentstring, syntax')
    else
      call assert_notequal('cp437', &fileencoding, l:name . ' is read as Vim reads it')
    endif
    call assert_equal([l:encodings, l:formats], [&fileencodings, &fileformats],
          \ 'the global options after reading ' . l:name)
    bwipeout!
  endfor
  " A buffer given the type by hand is read again as CP437.
  let l:path = $KORVA_WORK . '/by-hand.txt'
  call s:WriteBytes(l:path, "\xc9\xcd\xbb\r\n")
  call s:Open(l:path)
  setfiletype korva
  call assert_equal([s:unicode ? "\u2554\u2550\u2557" : "\xc9\xcd\xbb", korva#Encoding(), 'dos'],
        \ [getline(1), &fileencoding, &fileformat], 'a file given the type by hand')
  bwipeout!
endfunction

let s:high_bytes = join(map(range(128, 255), 'eval(printf(''"\x%02x"'', v:val))'), '')

" [what, bytes of the file, Ex command run on it or '', bytes written].
let s:round_trips = [
      \ ['every byte above 127, control bytes and CR LF',
      \  "[CLS]\x1b[31m\x01\x06A\t\x0c" . s:high_bytes . "\r\n\xc9\xcd\xbb\r\n", '',
      \  "[CLS]\x1b[31m\x01\x06A\t\x0c" . s:high_bytes . "\r\n\xc9\xcd\xbb\r\n"],
      \ ['no CR LF after the last line', "[CLS]\r\nlast", '', "[CLS]\r\nlast"],
      \ ['no CR LF after the last line, edited', "[CLS]\r\nlast", 'call setline(1, "[RED]")',
      \  "[RED]\r\nlast"],
      \ ['a Ctrl-Z after the last line', "[CLS]\r\nB\r\n\x1a", '', "[CLS]\r\nB\r\n\x1a"],
      \ ['a Ctrl-Z after the last line, edited', "[CLS]\r\nB\r\n\x1a", 'call setline(2, "C")',
      \  "[CLS]\r\nC\r\n\x1a"],
      \ ['bare LFs among CR LFs', "[CLS]\nA\r\nB\nC\r\n", '', "[CLS]\nA\r\nB\nC\r\n"],
      \ ['CR line ends', "[CLS]\rA\r", '', "[CLS]\rA\r"],
      \ ['LF line ends, which the compiler reads as one line', "[CLS]\nA\n", '',
      \  "[CLS]\r\nA\r\n"],
      \ ['another source read in', "[CLS]\r\n", 'silent $read ' . $KORVA_FIXTURES . '/typo.src',
      \  "[CLS]\r\n[CLS][RED]\r\n\xc9\xcd\xcd[USRNAME]\xcd\xcd\xbb\r\nHello, [US\r\n"],
      \ ]

if s:unicode
  call add(s:round_trips, ['box drawing typed in',
        \ "[CLS]\r\n", "call setline(1, getline(1) . '\u2550\u2500\u2557') | call append(1, '\u2502')",
        \ "[CLS]\xcd\xc4\xbb\r\n\xb3\r\n"])
endif

function! s:TestRoundTrips() abort
  let l:n = 0
  for [l:what, l:bytes, l:command, l:written] in s:round_trips
    let l:n += 1
    let l:path = $KORVA_WORK . '/trip' . l:n . '.src'
    call s:WriteBytes(l:path, l:bytes)
    call s:Open(l:path)
    call assert_equal('korva', &filetype, l:what)
    execute l:command
    silent write!
    call assert_equal(s:Hex(l:written), s:Hex(s:Bytes(l:path)), l:what)
    bwipeout!
  endfor
endfunction

for s:test in ['s:TestKeywordClasses', 's:TestHighlights', 's:TestDetection', 's:TestRoundTrips']
  try
    call call(s:test, [])
  catch
    call add(v:errors, s:test . ': ' . v:exception . ' at ' . v:throwpoint)
  endtry
endfor
call writefile(v:errors, $KORVA_RESULT)
if empty(v:errors)
  qall!
endif
cquit!
