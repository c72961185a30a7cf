// language_server.cpp - the message loop and the handlers.
#include "lsp/language_server.h"

#include <algorithm>

#include "host/list_scan.h"
#include "lsp/code_actions.h"
#include "lsp/document_diagnostics.h"
#include "lsp/entry_hover.h"
#include "lsp/file_uri.h"
#include "messages/lsp_messages.h"
#include "text/terminal_text.h"

namespace quorvel::probe::lsp {
namespace {

std::optional<Position> PositionOf(const Json &json) {
  const std::optional<int64_t> line = json["line"].Integer(), character = json["character"].Integer();
  if (!line || !character || *line < 0 || *character < 0) return std::nullopt;
  return Position{static_cast<size_t>(*line), static_cast<size_t>(*character)};
}

std::optional<Range> RangeOf(const Json &json) {
  const std::optional<Position> start = PositionOf(json["start"]), end = PositionOf(json["end"]);
  if (!start || !end) return std::nullopt;
  return Range{*start, *end};
}

bool Offers(const Json &encodings, const char *name) {
  for (const Json &item : encodings.Items()) {
    if (item.String() == name) return true;
  }
  return false;
}

// What the list is on disk, which decides what the editor writes back; a document with
// no file (not saved yet) by its own text. *bytes receives the file's bytes, if any.
ListEncoding EncodingOnDisk(const std::string &uri, const std::string &text, std::optional<std::string> *bytes) {
  if (const std::optional<std::string> path = PathOfFileUri(uri)) {
    std::string read, error;
    if (ReadFileBytes(*path, &read, &error)) {
      const ListEncoding encoding = EncodingOfBytes(read);
      if (bytes) *bytes = std::move(read);
      return encoding;
    }
  }
  return EncodingOfBytes(text);
}

}  // namespace

LanguageServer::LanguageServer(ServerSettings settings) : settings_(std::move(settings)) {}

int LanguageServer::Run(StdioChannel &channel) {
  channel_ = &channel;
  FrameReader reader(settings_.maxContent);
  std::string chunk;
  for (;;) {
    std::vector<Frame> frames;
    while (std::optional<Frame> frame = reader.Next()) frames.push_back(std::move(*frame));
    // A cancellation that came with the request it cancels, or behind it before the
    // server got to it, is known before that request is handled.
    std::set<std::string> cancelled;
    for (const Frame &frame : frames) {
      if (frame.kind != Frame::Kind::kMessage || frame.body.find("$/cancelRequest") == std::string::npos) continue;
      if (const std::optional<Json> message = ParseJson(frame.body, nullptr)) {
        if ((*message)["method"].String() == "$/cancelRequest") cancelled.insert((*message)["params"]["id"].Write());
      }
    }
    for (const Frame &frame : frames) {
      Handle(frame, cancelled);
      if (exit_) return shutdown_ ? 0 : 1;
    }
    if (writeFailed_) return 1;  // the client is gone
    const std::optional<std::chrono::milliseconds> wait = RunDue();
    chunk.clear();
    const ReadStatus status = channel.Read(wait ? static_cast<int>(wait->count()) : -1, &chunk);
    if (status == ReadStatus::kClosed) return shutdown_ ? 0 : 1;
    if (status == ReadStatus::kData) reader.Feed(chunk);
  }
}

std::optional<std::chrono::milliseconds> LanguageServer::RunDue() {
  std::optional<std::chrono::milliseconds> wait;
  const Clock::time_point now = Clock::now();
  for (auto &[uri, list] : lists_) {
    if (!list.due) continue;
    if (*list.due <= now) {
      list.due.reset();
      Publish(uri, list);
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*list.due - now) +
                      std::chrono::milliseconds(1);
    if (!wait || left < *wait) wait = left;
  }
  // Publishing took time: the others' waits are measured again on the next turn.
  for (const auto &entry : lists_) {
    if (entry.second.due && *entry.second.due <= Clock::now()) return std::chrono::milliseconds(0);
  }
  return wait;
}

void LanguageServer::Handle(const Frame &frame, const std::set<std::string> &cancelled) {
  if (frame.kind == Frame::Kind::kBadHeader) return ReplyError(Json(), kParseError, "a header without Content-Length");
  if (frame.kind == Frame::Kind::kTooLarge) return ReplyError(Json(), kInvalidRequest, "a message too large to hold");
  std::string why;
  const std::optional<Json> message = ParseJson(frame.body, &why);
  if (!message) return ReplyError(Json(), kParseError, "not JSON: " + why);
  if (!message->IsObject()) return ReplyError(Json(), kInvalidRequest, "a message is a JSON object");
  const Json &id = (*message)["id"];
  const Json &method = (*message)["method"];
  const bool hasId = message->Members().count("id") > 0;
  if (hasId && !id.IsString() && !(id.IsNumber() && id.Integer())) {
    return ReplyError(Json(), kInvalidRequest, "an id is a number or a string");
  }
  if (!method.IsString()) {
    // A response to a request of ours (the server sends none), or nothing valid.
    if (hasId && (message->Members().count("result") || message->Members().count("error"))) return;
    return ReplyError(hasId ? id : Json(), kInvalidRequest, "a request names its method");
  }
  const Json &params = (*message)["params"];
  if (!hasId) return HandleNotification(method.String(), params);
  if (cancelled.count(id.Write())) return ReplyError(id, kRequestCancelled, "cancelled");
  HandleRequest(id, method.String(), params);
}

void LanguageServer::HandleRequest(const Json &id, const std::string &method, const Json &params) {
  if (shutdown_) return ReplyError(id, kInvalidRequest, "the server is shutting down");
  if (method == "initialize") {
    if (initialized_) return ReplyError(id, kInvalidRequest, "initialized already");
    initialized_ = true;
    return Reply(id, Initialize(params));
  }
  if (!initialized_) return ReplyError(id, kServerNotInitialized, "initialize first");
  if (method == "shutdown") {
    shutdown_ = true;
    return Reply(id, Json());
  }
  if (method == "textDocument/codeAction") {
    std::optional<Json> result = CodeAction(params);
    return result ? Reply(id, std::move(*result)) : ReplyError(id, kInvalidParams, "textDocument and range needed");
  }
  if (method == "textDocument/hover") {
    std::optional<Json> result = Hover(params);
    return result ? Reply(id, std::move(*result)) : ReplyError(id, kInvalidParams, "textDocument and position needed");
  }
  ReplyError(id, kMethodNotFound, "no such method: " + method);
}

void LanguageServer::HandleNotification(const std::string &method, const Json &params) {
  if (method == "exit") {
    exit_ = true;
    return;
  }
  // Before initialize a client may send nothing but exit; after shutdown likewise.
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") return DidOpen(params);
  if (method == "textDocument/didChange") return DidChange(params);
  if (method == "textDocument/didSave") return DidSave(params);
  if (method == "textDocument/didClose") return DidClose(params);
  // initialized, $/cancelRequest (for a request answered already), $/setTrace and any
  // other notification: nothing to do.
}

Json LanguageServer::Initialize(const Json &params) {
  const Json &capabilities = params["capabilities"];
  Json result;
  Json server;
  // UTF-8 positions where the client offers them (also by the older offsetEncoding
  // extension some clients send), saving a conversion on both sides.
  if (Offers(capabilities["general"]["positionEncodings"], "utf-8")) {
    encoding_ = PositionEncoding::kUtf8;
    server.Set("positionEncoding", "utf-8");
  } else if (Offers(capabilities["offsetEncoding"], "utf-8")) {
    encoding_ = PositionEncoding::kUtf8;
    result.Set("offsetEncoding", "utf-8");
  } else {
    server.Set("positionEncoding", "utf-16");
  }
  server.Set("textDocumentSync", Json()
                                     .Set("openClose", true)
                                     .Set("change", 2)  // incremental
                                     .Set("save", Json().Set("includeText", false)));
  server.Set("codeActionProvider",
             Json().Set("codeActionKinds", Json(Json::Array{Json("quickfix"), Json("source.fixAll")})));
  server.Set("hoverProvider", true);
  result.Set("capabilities", std::move(server));
  result.Set("serverInfo", Json().Set("name", "quorvel-probe"));
  return result;
}

void LanguageServer::DidOpen(const Json &params) {
  const Json &item = params["textDocument"];
  const std::string &uri = item["uri"].String();
  if (uri.empty() || !item["text"].IsString()) return;
  OpenList list;
  std::optional<std::string> onDisk;
  list.document = ListDocument(item["text"].String(), EncodingOnDisk(uri, item["text"].String(), &onDisk));
  list.version = item["version"].Integer();
  OpenList &stored = lists_[uri] = std::move(list);
  // A list just opened is its file, unless the editor decoded it otherwise than the bytes
  // say (or could not decode a list of mixed encodings): then what is judged is not what
  // the plug-in reads now, and the user is told so rather than shown another list's faults.
  if (onDisk && *onDisk != stored.document.Bytes()) {
    const std::string path = PathOfFileUri(uri).value_or(uri);
    Notify("window/showMessage",
           Json().Set("type", 2).Set("message", Say(msg::lsp::kTextNotTheFile,
                                                    {TerminalText(path), stored.document.Encoding().cp932
                                                                             ? "code page 932 (Shift_JIS)"
                                                                             : "UTF-8"})));
  }
  Publish(uri, stored);
}

void LanguageServer::DidChange(const Json &params) {
  const std::string &uri = params["textDocument"]["uri"].String();
  const auto found = lists_.find(uri);
  if (found == lists_.end()) return;
  OpenList &list = found->second;
  for (const Json &change : params["contentChanges"].Items()) {
    if (!change["text"].IsString()) continue;
    if (const std::optional<Range> range = RangeOf(change["range"])) {
      list.document.Replace(range->start, range->end, change["text"].String(), encoding_);
    } else {
      list.document.Replace(change["text"].String());
    }
  }
  list.version = params["textDocument"]["version"].Integer();
  ++list.generation;
  list.due = Clock::now() + settings_.debounce;
}

void LanguageServer::DidSave(const Json &params) {
  const std::string &uri = params["textDocument"]["uri"].String();
  const auto found = lists_.find(uri);
  if (found == lists_.end()) return;
  OpenList &list = found->second;
  // The editor may have written it in another encoding than it was read in.
  const ListEncoding encoding = EncodingOnDisk(uri, list.document.Text(), nullptr);
  if (encoding.cp932 != list.document.Encoding().cp932 || encoding.bom != list.document.Encoding().bom) {
    list.document = ListDocument(list.document.Text(), encoding);
    ++list.generation;
  }
  list.due.reset();
  Publish(uri, list);
}

void LanguageServer::DidClose(const Json &params) {
  const std::string &uri = params["textDocument"]["uri"].String();
  if (lists_.erase(uri) == 0) return;
  Notify("textDocument/publishDiagnostics", Json().Set("uri", uri).Set("diagnostics", Json(Json::Array{})));
}

const std::vector<lint::Diagnostic> &LanguageServer::Judged(OpenList &list) {
  if (list.judgedGeneration != list.generation) {
    list.diagnostics = LintDocument(list.document);
    list.judgedGeneration = list.generation;
  }
  return list.diagnostics;
}

void LanguageServer::Publish(const std::string &uri, OpenList &list) {
  Json diagnostics = Json(Json::Array{});
  for (const lint::Diagnostic &diagnostic : Judged(list)) {
    diagnostics.Push(DiagnosticJson(diagnostic, list.document, encoding_));
  }
  Json params;
  params.Set("uri", uri);
  if (list.version) params.Set("version", *list.version);
  params.Set("diagnostics", std::move(diagnostics));
  Notify("textDocument/publishDiagnostics", std::move(params));
}

std::optional<Json> LanguageServer::CodeAction(const Json &params) {
  CodeActionRequest request;
  request.uri = params["textDocument"]["uri"].String();
  const std::optional<Range> range = RangeOf(params["range"]);
  if (request.uri.empty() || !range) return std::nullopt;
  request.range = *range;
  for (const Json &kind : params["context"]["only"].Items()) request.only.push_back(kind.String());
  const auto found = lists_.find(request.uri);
  if (found == lists_.end()) return Json(Json::Array{});
  OpenList &list = found->second;
  return CodeActions(request, Judged(list), list.document, encoding_);
}

std::optional<Json> LanguageServer::Hover(const Json &params) {
  const std::string &uri = params["textDocument"]["uri"].String();
  const std::optional<Position> position = PositionOf(params["position"]);
  if (uri.empty() || !position) return std::nullopt;
  const auto found = lists_.find(uri);
  if (found == lists_.end()) return Json();
  const ListDocument &document = found->second.document;
  const std::optional<std::string> crc = CrcAt(document.Bytes(), document.ByteOffset(*position, encoding_));
  if (!crc) return Json();
  std::string markdown;
  if (!plugin_ && pluginError_.empty()) {
    LoadedPlugin plugin;
    const std::string path = settings_.pluginPath.empty() ? DefaultPluginPath() : settings_.pluginPath;
    if (LoadPlugin(path, &plugin, &pluginError_)) plugin_ = plugin;
  }
  markdown = plugin_ ? RowMarkdown(*plugin_, document, *crc) : MarkdownText(Say(msg::lsp::kHoverNoPlugin, {pluginError_}));
  return Json().Set("contents", Json().Set("kind", "markdown").Set("value", markdown));
}

void LanguageServer::Reply(const Json &id, Json result) {
  Send(Json().Set("jsonrpc", "2.0").Set("id", id).Set("result", std::move(result)));
}

void LanguageServer::ReplyError(const Json &id, int code, const std::string &message) {
  Send(Json().Set("jsonrpc", "2.0").Set("id", id).Set("error", Json().Set("code", code).Set("message", message)));
}

void LanguageServer::Notify(const std::string &method, Json params) {
  Send(Json().Set("jsonrpc", "2.0").Set("method", method).Set("params", std::move(params)));
}

void LanguageServer::Send(const Json &message) {
  if (writeFailed_) return;
  if (!channel_->Write(FrameMessage(message.Write()))) writeFailed_ = true;
}

int RunLanguageServer(const std::string &pluginPath) {
  StdioChannel channel;
  ServerSettings settings;
  settings.pluginPath = pluginPath;
  LanguageServer server(settings);
  return server.Run(channel);
}

}  // namespace quorvel::probe::lsp
