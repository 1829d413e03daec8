-- Neovim with korva-lsp (KORVA_LSP), through editors/vim/lua/korva.lua: a
-- source opened is checked, and the warning arrives at the token's line and
-- column, counted past box-drawing characters that are one byte in the file,
-- three in Neovim's buffer and one UTF-16 unit on the wire; its quick fix,
-- applied and written, gives the file's bytes with the keyword mended;
-- completion after "[US" offers USERNAME; and settings that turn the
-- warning off take it away. Run by run-editor-test,
-- like the Vimscript tests.

local test = dofile(os.getenv('KORVA_EDITOR_TESTS') .. '/editor_test.lua')
local expect = test.expect

test.run(function()
  local path = test.copy('typo.src', 'typo.src')
  require('korva').setup({ cmd = { os.getenv('KORVA_LSP') } })
  vim.cmd('edit ' .. vim.fn.fnameescape(path))
  local bufnr = vim.api.nvim_get_current_buf()

  local attached = test.wait_for(function()
    local clients = vim.lsp.buf_get_clients(bufnr)
    return next(clients) ~= nil and true or nil
  end)
  expect('the server is attached', true, attached)

  local diagnostics = test.wait_for(function()
    local got = vim.diagnostic.get(bufnr)
    return #got > 0 and got or nil
  end) or {}
  local places = {}
  for _, diagnostic in ipairs(diagnostics) do
    table.insert(places, {
      line = diagnostic.lnum,
      column = diagnostic.col,
      severity = diagnostic.severity,
      unknown_keyword = diagnostic.message:find('[USRNAME]', 1, true) ~= nil,
    })
  end
  -- Line 2 (from 0: 1) is "╔══[USRNAME]══╗": the token starts at byte 9 of
  -- the buffer's line.
  expect('the warnings', {
    { line = 1, column = 9, severity = vim.diagnostic.severity.WARN, unknown_keyword = true },
  }, places)
  local ends = vim.tbl_map(function(diagnostic)
    return diagnostic.end_lnum == diagnostic.lnum and diagnostic.end_col > diagnostic.col
  end, diagnostics)
  expect('each warning ends after its start on its line', vim.tbl_map(function()
    return true
  end, diagnostics), ends)

  -- The preferred quick fix of the warning, applied as Neovim applies an
  -- edit from the server, and the file written.
  local client = vim.lsp.get_active_clients()[1]
  local answers = vim.lsp.buf_request_sync(bufnr, 'textDocument/codeAction', {
    textDocument = { uri = vim.uri_from_bufnr(bufnr) },
    range = { start = { line = 1, character = 3 }, ['end'] = { line = 1, character = 4 } },
    context = { diagnostics = {} },
  }, 20000) or {}
  local fix = nil
  for _, answer in pairs(answers) do
    for _, action in ipairs(answer.result or {}) do
      if action.isPreferred then
        fix = action
      end
    end
  end
  expect('a preferred quick fix', true, fix ~= nil)
  if fix and client then
    vim.lsp.util.apply_workspace_edit(fix.edit, client.offset_encoding)
    vim.cmd('silent write')
    expect('the file with the fix', { '[CLS][RED]\r', '\201\205\205[USERNAME]\205\205\187\r',
      'Hello, [US\r', '' }, vim.fn.readfile(path, 'b'))
  end

  -- Line 3 (from 0: 2) is "Hello, [US": completion at its end.
  local labels = {}
  answers = vim.lsp.buf_request_sync(bufnr, 'textDocument/completion', {
    textDocument = { uri = vim.uri_from_bufnr(bufnr) },
    position = { line = 2, character = 10 },
  }, 20000) or {}
  for _, answer in pairs(answers) do
    local result = answer.result or {}
    for _, item in ipairs(result.items or result) do
      table.insert(labels, item.label)
    end
  end
  expect('completion after [US offers USERNAME', true, vim.tbl_contains(labels, 'USERNAME'))

  vim.cmd('silent edit! ' .. vim.fn.fnameescape(test.copy('typo.src', 'typo.src')))
  test.wait_for(function()
    return #vim.diagnostic.get(bufnr) > 0 and true or nil
  end)
  require('korva').change({ korva = { disabled = { 'unknown-keyword' } } })
  expect('no warning once the settings turn it off', true, test.wait_for(function()
    return #vim.diagnostic.get(bufnr) == 0 and true or nil
  end))
end)
