" The syntax file against the compiler: a token is highlighted as a keyword
" exactly where KORVA compiles it as one. The tokens are every keyword, in
" two cases, with each of a table of arguments and trailing texts, and every
" bracketed token of the real art brought in by UNKORVA. Each stands alone on
" a line of one source, which KORVA compiles with /a: a line that comes out
" as it went in was copied as text. Run by run-editor-test, with KORVA_PATH,
" UNKORVA_PATH and KORVA_REAL_ART_DIR (skipped when empty or missing, unless
" KORVA_REQUIRE_REAL_ART=1) set.

let &runtimepath = $KORVA_RUNTIME . ',' . &runtimepath
filetype plugin on
syntax on

" What may follow a keyword's name in the brackets, as the compiler's rules
" for arguments and for tokens longer than 8 bytes tell them apart.
let s:suffixes = ['', '(5)', '(5,10)', '( 5, 10)', '(1234)', '()', ' ', '  ', ' x', ' xy',
      \ ' here', ' clears', ' abcdefgh', ' (x)', ' (x) ab', ' ab (x) cd', ' here (x', ' (x',
      \ '(5) abc', '(5) abcdefg', '(x', 'x)', ')', '(5)(6)', '(5),10)', '(5,10', '(5),10', '(5,',
      \ 'S', '(5)S']

" The tokens of the real art, as UNKORVA brings each file in.
function! s:RealArtTokens() abort
  let l:tokens = []
  if $KORVA_REAL_ART_DIR ==# '' || !isdirectory($KORVA_REAL_ART_DIR)
    if $KORVA_REQUIRE_REAL_ART ==# '1'
      call add(v:errors, 'no real art in "' . $KORVA_REAL_ART_DIR . '"')
    endif
    return l:tokens
  endif
  let l:n = 0
  for l:art in glob($KORVA_REAL_ART_DIR . '/*', 0, 1)
    let l:n += 1
    call system(shellescape($UNKORVA_PATH) . ' ' . shellescape(l:art) . ' '
          \ . shellescape($KORVA_WORK . '/art' . l:n . '.src') . ' </dev/null')
    " UNKORVA names its output in upper case, and writes none for a file it
    " does not read.
    let l:source = $KORVA_WORK . '/ART' . l:n . '.SRC'
    for l:line in filereadable(l:source) ? readfile(l:source, 'b') : []
      let l:start = 0
      while 1
        let l:token = matchstr(l:line, '\[[^][]*\]', l:start)
        if l:token ==# ''
          break
        endif
        let l:start = matchend(l:line, '\[[^][]*\]', l:start)
        call add(l:tokens, l:token)
      endwhile
    endfor
  endfor
  call assert_true(len(l:tokens) > 0, 'tokens in the real art')
  return l:tokens
endfunction

function! s:Test() abort
  let l:tokens = []
  for l:keyword in korva#Keywords('')
    if l:keyword ==# 'INCLUDE'
      " An include leaves no line of its own where its file is missing.
      continue
    endif
    for l:name in [l:keyword, tolower(l:keyword)]
      for l:suffix in s:suffixes
        call add(l:tokens, '[' . l:name . l:suffix . ']')
        call add(l:tokens, '[ ' . l:name . l:suffix . ']')
      endfor
    endfor
  endfor
  " Bytes that end a line or the file stay out, as do an include and a
  " token the line length of 255 bytes could cut.
  let l:tokens += uniq(sort(filter(s:RealArtTokens(),
        \ 'len(v:val) < 200 && v:val !~? "[\r\x1a]\\|include"')))
  let l:source = $KORVA_WORK . '/tokens.src'
  call writefile(map(copy(l:tokens), 'v:val . "\r"') + [''], l:source, 'b')
  call system('cd ' . shellescape($KORVA_WORK) . ' && ' . shellescape($KORVA_PATH)
        \ . ' tokens.src tokens.ans /a /o </dev/null')
  let l:compiled = split(join(readfile($KORVA_WORK . '/TOKENS.ANS', 'b'), "\n"), "\r\n", 1)
  call assert_equal(len(l:tokens) + 1, len(l:compiled), 'the lines KORVA wrote')

  execute 'silent edit' fnameescape(l:source)
  call assert_equal('korva', &filetype, 'the file type of the tokens')
  let l:keyword_groups = ['korvaAction', 'korvaField', 'korvaCursor', 'korvaColour']
  for l:row in range(1, len(l:tokens))
    let l:keyword = l:compiled[l:row - 1] !=# l:tokens[l:row - 1]
    let l:group = synIDattr(synID(l:row, 1, 1), 'name')
    if l:keyword != (index(l:keyword_groups, l:group) >= 0)
      call add(v:errors, printf('%s: KORVA reads %s, the syntax gives "%s"', l:tokens[l:row - 1],
            \ l:keyword ? 'a keyword' : 'text', l:group))
    endif
  endfor
endfunction

try
  call s:Test()
catch
  call add(v:errors, v:exception . ' at ' . v:throwpoint)
endtry
call writefile(v:errors, $KORVA_RESULT)
if empty(v:errors)
  qall!
endif
cquit!
