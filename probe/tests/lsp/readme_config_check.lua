-- readme_config_check.lua - with Neovim started on the README's configuration for 0.7
-- (nvim -u that init.lua LIST), what a user would see: the server attached by the
-- FileType autocommand, the list's encoding, its diagnostics, K mapped to hover. Written
-- as JSON to the file QUORVEL_REPORT names; lsp_neovim_test.py judges it.
local report = {}
local ok, failure = pcall(function()
  local buf = vim.api.nvim_get_current_buf()
  report.filetype = vim.bo[buf].filetype
  report.fileencoding = vim.bo[buf].fileencoding
  vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20)
  report.diagnostics = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    table.insert(report.diagnostics, { lnum = d.lnum, code = d.code, source = d.source })
  end
  table.sort(report.diagnostics, function(a, b) return a.lnum < b.lnum end)
  report.clients = #vim.tbl_keys(vim.lsp.buf_get_clients(buf))
  report.hover_mapped = vim.fn.maparg('K', 'n') ~= ''
  vim.lsp.stop_client(vim.lsp.get_active_clients())
  vim.wait(5000, function() return #vim.lsp.get_active_clients() == 0 end, 20)
end)
report.failure = not ok and tostring(failure) or vim.NIL
local file = assert(io.open(os.getenv('QUORVEL_REPORT'), 'wb'))
file:write(vim.fn.json_encode(report))
file:close()
vim.cmd('qall!')
