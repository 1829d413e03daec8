-- Neovim's client for korva-lsp (editors/vim/lua/korva.lua), against the
-- stand-in server recording_server: the sources, and only they, are
-- attached to one server, which gets the settings at its start and again
-- when they change, and the text as the editor shows it, decoded from CP437.
-- Run by run-editor-test, like the Vimscript tests.

local test = dofile(os.getenv('KORVA_EDITOR_TESTS') .. '/editor_test.lua')
local expect = test.expect
local work = os.getenv('KORVA_WORK')

local messages_file = work .. '/messages'

-- The messages the server has been sent; the last line may be written in
-- part yet.
local function messages(method)
  local found = {}
  if vim.fn.filereadable(messages_file) == 1 then
    for _, line in ipairs(vim.fn.readfile(messages_file)) do
      local read, message = pcall(vim.fn.json_decode, line)
      if read and message.method == method then
        table.insert(found, message.params)
      end
    end
  end
  return found
end

-- Waits for a message that `accept` takes, and gives its parameters.
local function wait_for(method, accept)
  return test.wait_for(function()
    for _, params in ipairs(messages(method)) do
      if accept(params) then
        return params
      end
    end
    return nil
  end)
end

local function opened(path)
  return wait_for('textDocument/didOpen', function(params)
    return params.textDocument.uri == vim.uri_from_fname(path)
  end)
end

test.run(function()
  local settings = { korva = { compileFolder = work .. '/screens' } }
  local screen = test.copy('screen.src', 'screen.src')
  local c_source = test.copy('hello.src', 'hello.src')
  local other = test.copy('screen.src', 'OTHER.SRC')

  -- A source open before the set-up is attached too.
  vim.cmd('edit ' .. vim.fn.fnameescape(screen))
  require('korva').setup({
    cmd = { os.getenv('KORVA_EDITOR_TESTS') .. '/recording_server', messages_file },
    settings = settings,
  })
  local open = opened(screen)
  expect('the source is opened on the server', true, open ~= nil)
  if open then
    expect('its language', 'korva', open.textDocument.languageId)
    local first = vim.split(open.textDocument.text, '\n')[1]
    expect('its text, decoded from CP437', '[CLS][HIGH][WHITE][BLUEBK]\u{2554}' .. string.rep('\u{2550}', 30)
      .. '\u{2557}[RESET]', (first:gsub('\r$', '')))
  end
  local initialize = messages('initialize')
  expect('the settings at the start', { settings }, vim.tbl_map(function(params)
    return params.initializationOptions
  end, initialize))
  expect('the settings after it', true, wait_for('workspace/didChangeConfiguration', function(params)
    return vim.deep_equal(params.settings, settings)
  end) ~= nil)

  expect('completion from the server', 'v:lua.vim.lsp.omnifunc', vim.bo.omnifunc)

  vim.cmd('edit ' .. vim.fn.fnameescape(c_source))
  expect('no completion from it in a C source', '', vim.bo.omnifunc)
  vim.cmd('edit ' .. vim.fn.fnameescape(other))
  expect('a second source is opened on the same server', true, opened(other) ~= nil)
  expect('one server', 1, #messages('initialize'))
  expect('a C source is not opened', {}, vim.tbl_filter(function(params)
    return params.textDocument.uri == vim.uri_from_fname(c_source)
  end, messages('textDocument/didOpen')))

  local changed = { korva = { compileFolder = work } }
  require('korva').change(changed)
  expect('changed settings are sent', true, wait_for('workspace/didChangeConfiguration', function(params)
    return vim.deep_equal(params.settings, changed)
  end) ~= nil)
end)
