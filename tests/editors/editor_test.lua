-- What the Lua tests of the editors' files share: expectations, waits and
-- the end of the run, as run-editor-test expects it (the failures in
-- KORVA_RESULT, exit status 1 on one).
--   local test = dofile(os.getenv('KORVA_EDITOR_TESTS') .. '/editor_test.lua')

local M = {}

local failures = {}

function M.expect(what, wanted, got)
  if not vim.deep_equal(wanted, got) then
    table.insert(failures, what .. ': wanted ' .. vim.inspect(wanted) .. ', got ' .. vim.inspect(got))
  end
end

-- Waits until `ready` gives a value other than nil, and gives it; the wait
-- ends at the latest after 20 seconds, which only a hung run reaches.
function M.wait_for(ready)
  local value = nil
  vim.wait(20000, function()
    value = ready()
    return value ~= nil
  end, 20)
  return value
end

-- Copies a fixture into the test's folder as `name`, and gives its path.
function M.copy(fixture, name)
  local path = os.getenv('KORVA_WORK') .. '/' .. name
  vim.fn.writefile(vim.fn.readfile(os.getenv('KORVA_FIXTURES') .. '/' .. fixture, 'b'), path, 'b')
  return path
end

-- Runs the test with the runtime folder on the path, stops the language
-- servers and exits.
function M.run(test)
  vim.opt.runtimepath:prepend(os.getenv('KORVA_RUNTIME'))
  vim.cmd('filetype plugin on')
  local ok, err = pcall(test)
  if not ok then
    table.insert(failures, 'the test stopped: ' .. tostring(err))
  end
  vim.fn.writefile(failures, os.getenv('KORVA_RESULT'))
  for _, client in pairs(vim.lsp.get_active_clients()) do
    client.stop(true)
  end
  if #failures == 0 then
    vim.cmd('qall!')
  end
  vim.cmd('cquit!')
end

return M
