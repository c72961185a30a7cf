// list_fixer.cpp - --fix as the doctor's fix-its applied: lint, apply, read again.
//
// No code here knows a mistake. Each pass runs the list doctor and applies the fix-its of
// the diagnostics it shows (those --ignore and lint-ignore comments silence are not
// shown, so not applied); a corrected marker can reveal an entry, so the result is read
// again until a pass finds nothing more to apply. A list the doctor finds clean is
// therefore copied as it is, and a second run finds nothing to do.
#include "fix/list_fixer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quorvel::probe::fix {
namespace {

using lint::Edit;

// A corrected list is read again at most this many times: each pass applies what the
// one before made visible (an entry behind a corrected marker, a value behind a
// corrected tag), and a mistake needs at most a few such steps.
constexpr int kPasses = 4;

// Edits in the order of the text, kept in a temporary file: a list with a correction in
// every entry has millions, and memory holds one at a time.
class EditStream {
 public:
  EditStream() : file_(lint::OpenScratchFile()) {}
  ~EditStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  EditStream(const EditStream &) = delete;
  EditStream &operator=(const EditStream &) = delete;
  bool ok() const { return file_ != nullptr && !failed_; }
  size_t size() const { return count_; }
  void Put(const Edit &edit) {
    const uint64_t head[3] = {edit.begin, edit.end, edit.replacement.size()};
    failed_ = failed_ || std::fwrite(head, sizeof head, 1, file_) != 1 ||
              std::fwrite(edit.replacement.data(), 1, edit.replacement.size(), file_) != edit.replacement.size();
    ++count_;
  }
  // From the first edit again.
  bool Restart() { return ok() && std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0; }
  bool Get(Edit *edit) {
    uint64_t head[3];
    if (std::fread(head, sizeof head, 1, file_) != 1) return false;
    edit->begin = head[0];
    edit->end = head[1];
    edit->replacement.resize(static_cast<size_t>(head[2]));
    return std::fread(edit->replacement.data(), 1, edit->replacement.size(), file_) == edit->replacement.size();
  }

 private:
  std::FILE *file_;
  bool failed_ = false;
  size_t count_ = 0;
};

// The edits of a stream that fall in each piece, taken in order.
class EditCursor {
 public:
  explicit EditCursor(EditStream &stream) : stream_(stream) { more_ = stream_.Restart() && stream_.Get(&next_); }
  std::vector<Edit> Until(uint64_t end) {
    std::vector<Edit> out;
    while (more_ && next_.end <= end) {
      out.push_back(std::move(next_));
      more_ = stream_.Get(&next_);
    }
    return out;
  }

 private:
  EditStream &stream_;
  Edit next_;
  bool more_ = false;
};

// The edits of one pass: each diagnostic's fix-its are its one correction, applied whole
// or not at all; one that touches bytes an earlier one changes waits for the next pass,
// which finds it again on the corrected text. Kept in one vector in the order of the text:
// a value with an edit for each of its many mistakes (hundreds of thousands) is held once,
// at the size of its edits, and handed on whole.
class PassEdits {
 public:
  // Takes the diagnostic's fix-its (the doctor drops it next): a value's edits are held
  // once, not once by the diagnostic and again here.
  void Offer(lint::Diagnostic &diagnostic) {
    if (diagnostic.fixes.empty()) return;
    // A fix-it whose own edits clash is no one correction: none of it is made.
    std::vector<Edit> edits = std::move(diagnostic.fixes);
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
    for (size_t k = 0; k < edits.size(); ++k) {
      if (Clashes(edits[k])) return;
      if (k > 0 && (edits[k].begin == edits[k - 1].begin || edits[k].begin < edits[k - 1].end)) return;
    }
    ++corrections_;
    if (taken_.empty()) {
      taken_ = std::move(edits);
      return;
    }
    // Apart from every taken edit: after them all (the usual case), or merged in.
    const size_t before = taken_.size();
    taken_.insert(taken_.end(), std::make_move_iterator(edits.begin()), std::make_move_iterator(edits.end()));
    if (taken_[before - 1].begin > taken_[before].begin) {
      std::inplace_merge(taken_.begin(), taken_.begin() + static_cast<std::ptrdiff_t>(before), taken_.end(),
                         [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
    }
  }
  // The edits up to `end` (offsets in the text), in order, taken out of the pass.
  std::vector<Edit> Until(uint64_t end) {
    auto after = std::find_if(taken_.begin(), taken_.end(), [end](const Edit &edit) { return edit.end > end; });
    if (after == taken_.end()) return std::move(taken_);
    std::vector<Edit> out(std::make_move_iterator(taken_.begin()), std::make_move_iterator(after));
    taken_.erase(taken_.begin(), after);
    return out;
  }
  size_t corrections() const { return corrections_; }

 private:
  // Two edits clash where they share a byte or begin at one place (which goes first
  // would be a guess). The taken ones are apart, so the neighbours on each side tell.
  bool Clashes(const Edit &edit) const {
    const auto next = std::upper_bound(taken_.begin(), taken_.end(), edit.begin,
                                       [](uint64_t begin, const Edit &e) { return begin < e.begin; });
    if (next != taken_.end() && next->begin < edit.end) return true;
    if (next == taken_.begin()) return false;
    const Edit &before = *std::prev(next);
    return before.begin == edit.begin || before.end > edit.begin;
  }
  std::vector<Edit> taken_;  // apart from each other, by their first byte
  size_t corrections_ = 0;
};

// A piece's text with the edits that fall in it made (edits in file offsets), handed to
// `write` a stretch at a time: an entry of megabytes and its corrected value are not
// joined into a third copy.
template <typename Write>
void Apply(const lint::Piece &piece, const std::vector<Edit> &edits, Write &&write) {
  uint64_t at = piece.offset;
  for (const Edit &edit : edits) {
    write(piece.text.substr(static_cast<size_t>(at - piece.offset), static_cast<size_t>(edit.begin - at)));
    write(std::string_view(edit.replacement));
    at = edit.end;
  }
  write(piece.text.substr(static_cast<size_t>(at - piece.offset)));
}

// One temporary file's bytes into another (the reader of a pass owns its handle).
bool CopyFile(std::FILE *from, std::FILE *to) {
  if (std::fflush(from) != 0 || std::fseek(from, 0, SEEK_SET) != 0) return false;
  char block[1 << 16];
  for (size_t got; (got = std::fread(block, 1, sizeof block, from)) > 0;) {
    if (std::fwrite(block, 1, got, to) != got) return false;
  }
  return !std::ferror(from) && std::fflush(to) == 0 && std::fseek(from, 0, SEEK_END) == 0;
}

// A piece with its edits made, appended to a temporary file.
void WriteApplied(const lint::Piece &piece, const std::vector<Edit> &edits, std::FILE *file) {
  Apply(piece, edits, [file](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file); });
}

// Bytes [begin, end) of a temporary file.
std::string ReadRange(std::FILE *file, uint64_t begin, uint64_t end) {
  std::string bytes(static_cast<size_t>(end - begin), '\0');
  if (std::fseek(file, static_cast<long>(begin), SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    bytes.clear();
  }
  return bytes;
}

// Edits made on a text that `first` made of the original, as edits of the original: an
// edit of the second pass that touches one of the first becomes one edit with it.
// `middle` gives the bytes [begin, end) of the text between.
bool Compose(EditStream &first, EditStream &second, const std::function<std::string(uint64_t, uint64_t)> &middle,
             EditStream *out) {
  if (!first.Restart() || !second.Restart()) return false;
  Edit a, b;
  bool hasA = first.Get(&a), hasB = second.Get(&b);
  int64_t delta = 0;  // a position in `middle` less the original position, after the edits of `first` taken
  constexpr uint64_t kNone = UINT64_MAX;
  auto startOfA = [&]() { return static_cast<uint64_t>(static_cast<int64_t>(a.begin) + delta); };
  while (hasA || hasB) {
    const uint64_t begin = std::min(hasA ? startOfA() : kNone, hasB ? b.begin : kNone);
    const uint64_t originalBegin = static_cast<uint64_t>(static_cast<int64_t>(begin) - delta);
    uint64_t end = begin;
    std::vector<Edit> inside;  // the second pass's edits in the group
    for (;;) {
      if (hasA && startOfA() <= end && (!hasB || startOfA() <= b.begin)) {
        end = std::max<uint64_t>(end, startOfA() + a.replacement.size());
        delta += static_cast<int64_t>(a.replacement.size()) - static_cast<int64_t>(a.end - a.begin);
        hasA = first.Get(&a);
      } else if (hasB && b.begin <= end) {
        end = std::max<uint64_t>(end, b.end);
        inside.push_back(std::move(b));
        hasB = second.Get(&b);
      } else {
        break;
      }
    }
    const std::string before = middle(begin, end);
    if (before.size() != end - begin) return false;
    std::string replacement;
    uint64_t at = begin;
    for (const Edit &e : inside) {
      replacement.append(before, static_cast<size_t>(at - begin), static_cast<size_t>(e.begin - at));
      replacement.append(e.replacement);
      at = e.end;
    }
    replacement.append(before, static_cast<size_t>(at - begin), static_cast<size_t>(end - at));
    out->Put({originalBegin, static_cast<uint64_t>(static_cast<int64_t>(end) - delta), std::move(replacement)});
  }
  return out->ok();
}

// One pass of the doctor over `source`: its fix-its chosen, and (where `text` is given)
// the text with them made.
bool RunPass(lint::PieceSource &source, const lint::LintSettings &settings, EditStream *edits,
             size_t *corrections, std::FILE *text, std::string *error) {
  PassEdits pass;
  lint::LintCounts counts;
  const bool ok = lint::Lint(
      source, settings, [&pass](lint::Diagnostic &diagnostic) { pass.Offer(diagnostic); }, &counts, error,
      [&](const lint::Piece &piece) {
        std::vector<Edit> made = pass.Until(piece.offset + piece.text.size());
        if (text != nullptr) WriteApplied(piece, made, text);
        for (const Edit &edit : made) edits->Put(edit);
      });
  // Fix-its past the last piece (none is made there) are dropped with it.
  *corrections += pass.corrections();
  return ok;
}

}  // namespace

bool FixList(lint::PieceSource &source, const std::function<void(std::string_view)> &write, UnifiedDiff *diff,
             FixCounts *counts, std::string *error, bool *listUtf8Out, const lint::LintSettings &settings) {
  // The first pass reads the list itself; if it finds nothing, nothing is held.
  auto total = std::make_unique<EditStream>();
  auto streamFailed = [&error]() {
    *error = std::string("cannot write a temporary file: ") + std::strerror(errno != 0 ? errno : EIO);
    return false;
  };
  if (!total->ok()) return streamFailed();
  size_t corrections = 0;
  if (!RunPass(source, settings, total.get(), &corrections, nullptr, error)) return false;
  if (!total->ok()) return streamFailed();
  // The corrected text is read again from a temporary file, pass after pass, until
  // nothing changes: memory holds an entry and the edits, never the list.
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> current(nullptr, std::fclose);
  auto scratch = [&error]() -> std::FILE * {
    std::FILE *file = lint::OpenScratchFile();
    if (file == nullptr) *error = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return file;
  };
  if (total->size() > 0) {
    current.reset(scratch());
    if (!current) return false;
    if (!source.Rewind(error)) return false;
    lint::Piece piece;
    EditCursor edits(*total);
    while (source.Next(&piece, error)) WriteApplied(piece, edits.Until(piece.offset + piece.text.size()), current.get());
    if (!error->empty()) return false;
    source.Release();  // the passes below read the corrected text, not the list
    for (int pass = 1; pass < kPasses; ++pass) {
      std::fflush(current.get());
      std::unique_ptr<std::FILE, int (*)(std::FILE *)> corrected(scratch(), std::fclose);
      if (!corrected) return false;
      EditStream edits;
      if (!edits.ok()) return streamFailed();
      {
        // The pass reads its own handle of the file: positions of the two readers apart.
        lint::FileSource again(size_t{1} << 20);
        std::FILE *copy = lint::OpenScratchFile();
        if (copy == nullptr || !CopyFile(current.get(), copy) || !again.Adopt(copy, error)) {
          if (copy != nullptr) std::fclose(copy);
          if (error->empty()) *error = std::string("cannot write a temporary file: ") + std::strerror(errno);
          return false;
        }
        if (!RunPass(again, settings, &edits, &corrections, corrected.get(), error)) return false;
      }
      if (!edits.ok()) return streamFailed();
      if (edits.size() == 0) break;
      std::FILE *middle = current.get();
      auto composed = std::make_unique<EditStream>();
      if (!composed->ok() ||
          !Compose(*total, edits, [middle](uint64_t begin, uint64_t end) { return ReadRange(middle, begin, end); },
                   composed.get())) {
        return streamFailed();
      }
      total = std::move(composed);
      current = std::move(corrected);
    }
    if (std::ferror(current.get())) {
      *error = std::string("cannot write a temporary file: ") + std::strerror(errno);
      return false;
    }
  }
  if (listUtf8Out != nullptr) {
    // How the corrected list is read: the diff shows its lines so.
    lint::ListFacts facts;
    if (total->size() > 0) {
      lint::FileSource fixed(size_t{1} << 20);
      std::FILE *copy = lint::OpenScratchFile();
      if (copy == nullptr || !CopyFile(current.get(), copy) || !fixed.Adopt(copy, error) ||
          !lint::GatherFacts(fixed, &facts, error)) {
        if (error->empty()) *error = std::string("cannot read a temporary file: ") + std::strerror(errno);
        return false;
      }
    } else if (!source.Rewind(error) || !lint::GatherFacts(source, &facts, error)) {
      return false;
    }
    *listUtf8Out = facts.Mismatch() ? facts.BytesUtf8() : facts.pluginUtf8;
  }
  // The list once more, its edits made, to the output and the diff.
  if (!source.Rewind(error)) return false;
  lint::Piece piece;
  EditCursor edits(*total);
  while (source.Next(&piece, error)) {
    const std::vector<Edit> made = edits.Until(piece.offset + piece.text.size());
    if (diff != nullptr) {
      uint64_t at = piece.offset;
      for (const Edit &edit : made) {
        diff->Same(piece.text.substr(static_cast<size_t>(at - piece.offset), static_cast<size_t>(edit.begin - at)));
        diff->Changed(piece.text.substr(static_cast<size_t>(edit.begin - piece.offset), static_cast<size_t>(edit.end - edit.begin)),
                      edit.replacement);
        at = edit.end;
      }
      diff->Same(piece.text.substr(static_cast<size_t>(at - piece.offset)));
    }
    Apply(piece, made, [&write](std::string_view bytes) {
      if (!bytes.empty()) write(bytes);
    });
    counts->bytesRead = piece.offset + piece.text.size();
  }
  source.Release();  // the caller judges the corrected list next, with a reader of its own
  counts->corrections = corrections;
  return error->empty();
}

std::string FixText(std::string_view list, size_t *corrections) {
  lint::MemorySource source(list);
  std::string out, error;
  FixCounts counts;
  FixList(source, [&out](std::string_view bytes) { out.append(bytes); }, nullptr, &counts, &error);
  if (source.SawNul()) out.append(list.substr(counts.bytesRead));
  if (corrections != nullptr) *corrections = counts.corrections;
  return out;
}

}  // namespace quorvel::probe::fix
