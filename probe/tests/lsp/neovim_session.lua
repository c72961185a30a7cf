-- neovim_session.lua - one editing session in Neovim 0.7's own LSP client against
-- quorvel-probe --lsp, run headless by lsp_neovim_test.py (nvim --headless --clean -c
-- 'luafile neovim_session.lua'). The plan (a JSON file named by QUORVEL_PLAN) says what to
-- open and do; what the editor saw goes to the JSON file the plan names, and the test
-- judges it. Only Neovim's public API of 0.7: start_client, buf_attach_client,
-- vim.diagnostic.get, buf_request_sync, util.apply_workspace_edit.
local function read(path)
  local file = assert(io.open(path, 'rb'))
  local text = file:read('*a')
  file:close()
  return text
end

local plan = vim.fn.json_decode(read(os.getenv('QUORVEL_PLAN')))
local report = { steps = {} }

local function finish(failure)
  report.failure = failure
  local file = assert(io.open(plan.report, 'wb'))
  file:write(vim.fn.json_encode(report))
  file:close()
  vim.cmd('qall!')
end

local ok, failure = pcall(function()
  vim.cmd('edit ' .. (plan.encoding and ('++enc=' .. plan.encoding .. ' ') or '') .. vim.fn.fnameescape(plan.list))
  local buf = vim.api.nvim_get_current_buf()
  local capabilities = vim.lsp.protocol.make_client_capabilities()
  if plan.offer_utf8 then capabilities.general = { positionEncodings = { 'utf-8', 'utf-16' } } end
  local exited
  local client_id = vim.lsp.start_client({
    cmd = plan.cmd,
    name = 'quorvel',
    root_dir = vim.fn.fnamemodify(plan.list, ':h'),
    capabilities = capabilities,
    offset_encoding = plan.offer_utf8 and 'utf-8' or 'utf-16',
    on_exit = function(code) exited = code end,
  })
  assert(client_id, 'the server did not start')
  assert(vim.lsp.buf_attach_client(buf, client_id), 'could not attach')
  local client = vim.lsp.get_client_by_id(client_id)
  report.fileencoding = vim.bo[buf].fileencoding

  local function diagnostics(wanted)
    -- Published after didOpen; after an edit, once the server's wait for quiet is over.
    vim.wait(10000, function() return wanted(vim.diagnostic.get(buf)) end, 20)
    local shown = {}
    for _, d in ipairs(vim.diagnostic.get(buf)) do
      table.insert(shown, {
        lnum = d.lnum, col = d.col, end_lnum = d.end_lnum, end_col = d.end_col, code = d.code,
        severity = d.severity, source = d.source, message = d.message,
        href = d.user_data and d.user_data.lsp and d.user_data.lsp.codeDescription
               and d.user_data.lsp.codeDescription.href or vim.NIL,
      })
    end
    table.sort(shown, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.code < b.code) end)
    return shown
  end

  local function request(method, params)
    local answers = vim.lsp.buf_request_sync(buf, method, params, 10000)
    assert(answers and answers[client_id], method .. ': no answer')
    assert(not answers[client_id].err, method .. ': ' .. vim.inspect(answers[client_id].err))
    return answers[client_id].result
  end

  local function actions(line, only)
    local params = {
      textDocument = { uri = vim.uri_from_bufnr(buf) },
      range = { start = { line = line, character = 0 }, ['end'] = { line = line, character = 0 } },
      context = { diagnostics = {}, only = only },
    }
    return request('textDocument/codeAction', params) or {}
  end

  local function apply(action)
    vim.lsp.util.apply_workspace_edit(action.edit, client.offset_encoding)
  end

  local last_found
  for _, step in ipairs(plan.steps) do
    local result = { step = step.kind }
    if step.kind == 'diagnostics' then
      result.diagnostics = diagnostics(function(d) return #d >= (step.at_least or 1) end)
      result.lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
    elseif step.kind == 'hover' then
      vim.api.nvim_win_set_cursor(0, { step.line + 1, step.col })
      local hover = request('textDocument/hover', vim.lsp.util.make_position_params(0, client.offset_encoding))
      result.value = hover and hover.contents and hover.contents.value or vim.NIL
    elseif step.kind == 'quickfix' or step.kind == 'ignore' or step.kind == 'fixall' then
      local found
      for _, action in ipairs(actions(step.line or 0, { step.kind == 'fixall' and 'source.fixAll' or 'quickfix' })) do
        local code = action.diagnostics and action.diagnostics[1] and action.diagnostics[1].code
        if step.kind == 'fixall' and action.kind == 'source.fixAll' then found = action end
        if step.kind == 'quickfix' and code == step.code and action.isPreferred then found = action end
        if step.kind == 'ignore' and code == step.code and not action.isPreferred then found = action end
      end
      result.found = found ~= nil
      last_found = result.found
      if found then
        result.title = found.title
        apply(found)
      end
    elseif step.kind == 'write' then
      vim.cmd('write! ' .. vim.fn.fnameescape(step.path))
    elseif step.kind == 'settle' and last_found then
      -- The edits reach the server as didChange; its diagnostics follow after the quiet.
      result.diagnostics = diagnostics(function(d)
        return #d == step.count
      end)
    end
    table.insert(report.steps, result)
  end

  client.stop()
  vim.wait(5000, function() return exited ~= nil end, 20)
  report.exit_code = exited
end)

finish(not ok and tostring(failure) or vim.NIL)
