-- Neovim's language client for the sources of the BBS's screens: korva-lsp
-- for every buffer of the korva file type.
--
--   require('korva').setup({
--     cmd = { 'korva-lsp' },
--     settings = { korva = { compileFolder = '/srv/bbs/screens' } },
--   })
--
-- The settings go to the server as its initializationOptions and in a
-- workspace/didChangeConfiguration notification; require('korva').change()
-- sends new ones to the running server.

local M = {}

local defaults = {
  cmd = { 'korva-lsp' },
  settings = {},
}

local options = nil
-- The client on Neovims without vim.lsp.start (0.7), one for all buffers.
local client_id = nil

local function client_config(bufnr)
  local root = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(bufnr), ':p:h')
  return {
    name = 'korva',
    cmd = options.cmd,
    root_dir = options.root_dir or root,
    init_options = options.settings,
    settings = options.settings,
    on_init = function(client)
      client.notify('workspace/didChangeConfiguration', { settings = options.settings })
    end,
    on_exit = function()
      client_id = nil
    end,
  }
end

-- Starts the server for a buffer, or attaches the buffer to the running one;
-- CTRL-X CTRL-O then completes from the server.
function M.attach(bufnr)
  if options == nil then
    return
  end
  if bufnr == 0 then
    bufnr = vim.api.nvim_get_current_buf()
  end
  vim.bo[bufnr].omnifunc = 'v:lua.vim.lsp.omnifunc'
  if vim.lsp.start then
    vim.lsp.start(client_config(bufnr), { bufnr = bufnr })
    return
  end
  if client_id == nil then
    client_id = vim.lsp.start_client(client_config(bufnr))
  end
  if client_id then
    vim.lsp.buf_attach_client(bufnr, client_id)
  end
end

-- Sends new settings to the running servers.
function M.change(settings)
  if options == nil then
    return
  end
  options.settings = settings
  for _, client in pairs(vim.lsp.get_active_clients()) do
    if client.name == 'korva' then
      client.config.settings = settings
      client.notify('workspace/didChangeConfiguration', { settings = settings })
    end
  end
end

-- Starts korva-lsp for the korva buffers, those open already and those to
-- come. options: cmd (the server's command line), settings, root_dir (the
-- folder of the first buffer when not given).
function M.setup(user_options)
  options = vim.tbl_deep_extend('force', {}, defaults, user_options or {})
  local group = vim.api.nvim_create_augroup('korva_lsp', { clear = true })
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = 'korva',
    callback = function(event)
      M.attach(event.buf)
    end,
  })
  for _, bufnr in ipairs(vim.api.nvim_list_bufs()) do
    if vim.api.nvim_buf_is_loaded(bufnr) and vim.bo[bufnr].filetype == 'korva' then
      M.attach(bufnr)
    end
  end
end

return M
