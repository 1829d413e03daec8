#include "viewer/shown_files.h"

#include "base/text_sink.h"
#include "platform/tool_messages.h"
#include "platform/whole_file.h"
#include "screen/player.h"
#include "viewer/file_notices.h"
#include "viewer/source_look.h"
#include "viewer/source_stream.h"

namespace {

// The display bytes that a compile writes, played as they come, until the
// player stops or the run halts.
class PlayingSink : public TextSink {
 public:
  PlayingSink(Player* player, const bool* halt) : player_(player), halt_(halt) {}
  void Write(std::string_view bytes) override {
    if (halt_ && *halt_) playing_ = false;
    if (playing_) playing_ = player_->Play(bytes);
  }
  const bool* playing_flag() const { return &playing_; }

 private:
  Player* player_;
  const bool* halt_;
  bool playing_ = true;
};

// The notices of a source's includes, and whoever else hears of them.
class HeardIncludes : public SourceIncludes {
 public:
  HeardIncludes(SourceIncludes* notices, SourceIncludes* also) : notices_(notices), also_(also) {}
  void IncludeFound(std::string_view name) override {
    if (also_) also_->IncludeFound(name);
  }
  void IncludeNotFound(std::string_view name) override {
    if (also_) also_->IncludeNotFound(name);
    notices_->IncludeNotFound(name);
  }
  void IncludeIsTheOutput(std::string_view name) override {
    if (also_) also_->IncludeIsTheOutput(name);
    notices_->IncludeIsTheOutput(name);
  }

 private:
  SourceIncludes* notices_;
  SourceIncludes* also_;
};

// Plays a display file as it is read, and looks at it as `look` does.
bool PlayDisplay(int fd, Player* player, const bool* halt, SourceLook* look, std::string* error) {
  std::string piece;
  while (ReadPiece(fd, &piece, error)) {
    look->Add(piece);
    if (!player->Play(piece) || (halt && *halt)) break;
  }
  return error->empty();
}

}  // namespace

ShownFiles::ShownFiles(const PreviewOptions& options, ToolMessages* messages)
    : options_(options), messages_(messages) {
  int inputs = 0;
  for (const std::string& path : options_.files) inputs += path == "-";
  again_ =
      options_.format == PreviewFormat::kPng || (!options_.source && options_.sauce) || inputs > 1;
}

void ShownFiles::ShowText(std::string_view text, FileSystem* files) {
  in_memory_ = true;
  text_ = text;
  text_files_ = files;
}

bool ShownFiles::ShowAll(Presenter* presenter, bool tell) {
  bool all = true;
  for (const std::string& path : options_.files) {
    std::string reason;
    if (!Show(path, presenter, tell, &reason)) {
      if (tell) messages_->CannotRead(path, reason);
      all = false;
    }
  }
  return all;
}

// Plays one file to the presenter; false, with the reason, when it cannot
// be read. Both kinds of file are played as they are read, and the output
// is written as it grows, so that a file of any length takes little
// memory.
bool ShownFiles::Show(const std::string& path, Presenter* presenter, bool tell,
                      std::string* error) {
  std::unique_ptr<InputFile> opened;
  InputFile* input = nullptr;
  if (!in_memory_) {
    if (!Open(path, &opened, error)) return false;
    input = Input(path, &opened);
  }
  FileNotices notices(messages_, path, tell);
  HeardIncludes includes(&notices, includes_heard_);
  SauceRecord record;
  bool has_record =
      input && !options_.source && options_.sauce && notices.UsableSauce(input, &record);
  ScreenSetup setup = SetupFor(options_.setup, has_record ? &record : nullptr);
  presenter->FileBegins(path);
  if (has_record) presenter->FileInfo(record);
  Player player(&options_.profile, setup.columns, setup.rows, presenter, setup.ice,
                options_.terminal);
  bool read = true;
  SourceLook look;
  PlayingSink playing(&player, halt_);
  if (in_memory_)
    CompileSourceText(text_, options_.ansi, text_files_, &playing, &includes,
                      playing.playing_flag());
  else if (options_.source)
    CompileSource(input->fd(), path, options_.ansi, &playing, &includes, playing.playing_flag());
  else
    read = PlayDisplay(input->fd(), &player, halt_, &look, error);
  player.Finish();
  presenter->FileEnds();
  // A source shown as a display file is bracketed text on the screen.
  if (tell && look.LooksLikeSource())
    messages_->SayAbout(path, "looks like a source file; use --source to compile it");
  return read;
}

// Opens `path` from its start; false with the reason. Standard input
// that could not be kept fails the same way in every pass.
bool ShownFiles::Open(const std::string& path, std::unique_ptr<InputFile>* file,
                      std::string* error) {
  if (path == "-" && (stdin_ || !stdin_error_.empty())) {
    file->reset();
    if (stdin_) return stdin_->Rewind(error);
    *error = stdin_error_;
    return false;
  }
  auto opened = std::make_unique<InputFile>();
  if (!opened->Open(path, again_, options_.max_spool, error)) {
    if (path == "-") stdin_error_ = *error;
    return false;
  }
  *file = std::move(opened);
  return true;
}

InputFile* ShownFiles::Input(const std::string& path, std::unique_ptr<InputFile>* file) {
  if (path == "-") {
    if (*file) stdin_ = std::move(*file);
    return stdin_.get();
  }
  return file->get();
}
