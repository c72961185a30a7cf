// language_server.h - `quorvel-probe --lsp`: the list doctor as a language server over
// standard input and output. It only presents: the diagnostics are the doctor's, the
// quick fixes its fix-its, "fix all" what --fix writes, the hover the table's row.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/plugin_loader.h"
#include "lint/lint_diagnostics.h"
#include "lsp/framing.h"
#include "lsp/json.h"
#include "lsp/list_document.h"
#include "lsp/stdio_channel.h"

namespace quorvel::probe::lsp {

struct ServerSettings {
  std::string pluginPath;  // empty: the plain library beside the program
  // How long the client must be quiet after a change before the list is judged again:
  // typing does not start a run per key.
  std::chrono::milliseconds debounce{200};
  // The largest message held: a list at the host's limit (1 GiB), escaped as JSON.
  size_t maxContent = size_t{1} << 31;
};

// JSON-RPC's and the protocol's error codes.
enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
};

class LanguageServer {
 public:
  explicit LanguageServer(ServerSettings settings);
  // Serves until `exit` or the end of the input. Returns the exit status: 0 after a
  // shutdown request, 1 otherwise (as the protocol asks of `exit` without `shutdown`).
  int Run(StdioChannel &channel);

 private:
  using Clock = std::chrono::steady_clock;
  struct OpenList {
    ListDocument document;
    std::optional<int64_t> version;
    uint64_t generation = 0;         // counts the changes
    uint64_t judgedGeneration = ~uint64_t{0};
    std::vector<lint::Diagnostic> diagnostics;  // of judgedGeneration
    std::optional<Clock::time_point> due;       // a debounced run waiting
  };

  void Handle(const Frame &frame, const std::set<std::string> &cancelled);
  void HandleRequest(const Json &id, const std::string &method, const Json &params);
  void HandleNotification(const std::string &method, const Json &params);

  Json Initialize(const Json &params);
  void DidOpen(const Json &params);
  void DidChange(const Json &params);
  void DidSave(const Json &params);
  void DidClose(const Json &params);
  std::optional<Json> CodeAction(const Json &params);
  std::optional<Json> Hover(const Json &params);

  const std::vector<lint::Diagnostic> &Judged(OpenList &list);
  void Publish(const std::string &uri, OpenList &list);
  // Runs the debounced checks that are due; the wait until the next one (or none).
  std::optional<std::chrono::milliseconds> RunDue();

  void Reply(const Json &id, Json result);
  void ReplyError(const Json &id, int code, const std::string &message);
  void Notify(const std::string &method, Json params);
  void Send(const Json &message);

  ServerSettings settings_;
  StdioChannel *channel_ = nullptr;
  bool writeFailed_ = false;
  bool initialized_ = false, shutdown_ = false, exit_ = false;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  std::map<std::string, OpenList> lists_;
  std::optional<LoadedPlugin> plugin_;
  std::string pluginError_;
};

// The command: reads the language options' effects (the language of the messages is set
// already) and serves on standard input and output.
int RunLanguageServer(const std::string &pluginPath);

}  // namespace quorvel::probe::lsp
