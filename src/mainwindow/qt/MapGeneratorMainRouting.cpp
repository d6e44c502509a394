// The shared click handler and the two command runners: each finds the row
// of its sender or name in the tables, asks the busy state, and runs the
// row's body and its follow-up.
#include <QAbstractButton>
#include <QObject>

#include "platform/qt/PaintBox.h"

#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "platform/Messages.h"

TCommandSeam& CommandSeam() {
  static TCommandSeam seam;
  return seam;
}

void TellUser(TMainForm& form, const std::string& text) {
  if (!text.empty() && form.Messages) form.Messages->ShowMessage(text);
}

bool IsTicked(const QAbstractButton* control) { return control && control->isChecked(); }

bool MayReplace(TMainForm& form, const std::string& target) {
  if (!form.Questions) return false;
  return form.Questions->Ask(Msg(TMsg::ReplaceExistingFile, {target}), {Msg(TMsg::AnswerYes), Msg(TMsg::AnswerNo)}) ==
         0;
}

bool MayRun(TMainForm& form, const TCommandClass& command) { return form.Busy.Admit(command); }

TMapGenerator* IdleGenerator() {
  TMapGenerator* gen = Globals.Generator.get();
  return gen && gen->Idle != 0 ? gen : nullptr;
}

void RedrawSketch(TMainForm& form, TMapGenerator& gen, uint8_t scale) {
  FillGeneratorSettings(form, gen.Settings);
  const std::string failure = DrawTemplate(gen, scale, nullptr, form.Messages);
  ApplyGeneratorHandBack(form, gen.Settings);
  if (!failure.empty() && form.Messages) form.Messages->ShowMessage(failure);
}

namespace {

const char* RunnerName(TRunner runner) { return runner == TRunner::DoCommand ? "DoCommand" : "DoCommand2"; }

// Runs a body (or the seam's replacement of it) under its trace name, inside
// the busy state when the body is long. True: its follow-up may run.
bool RunBody(TMainForm& f, const std::string& traceName, const std::string& name, TBody body,
             const TCommandClass& cls, void (*stop)()) {
  TCommandSeam& seam = CommandSeam();
  if (seam.Trace) seam.Trace->push_back(traceName);
  auto replaced = seam.Replace.find(traceName);
  auto run = [&] {
    if (replaced != seam.Replace.end()) return replaced->second(f);
    return body ? body(f, name) : true;
  };
  if (!cls.Long) return run();
  TBusyScope busy(f.Busy, name, stop ? std::function<void()>(stop) : std::function<void()>(), cls.Changes);
  return run();
}

void RunFollowUp(TMainForm& f, const TFollowUp& follow) {
  if (follow.When && !follow.When(f)) return;
  switch (follow.Kind) {
    case TFollowUp::Run:
      if (follow.Runner == TRunner::DoCommand)
        DoCommand(f, follow.Name);
      else
        DoCommand2(f, follow.Name);
      break;
    case TFollowUp::Click:
      if (QObject* sender = follow.Sender(f)) ControlClick(f, sender);
      break;
    case TFollowUp::None:
    case TFollowUp::Dispatch:
      break;
  }
}

// The commands of one runner, compared in table order. A body may hand the
// comparison on under another name (a later row then runs too).
void RunCommand(TMainForm& f, TRunner runner, const std::string& name) {
  if (f.Destroying) return;
  std::string current = name;
  for (const TCommandRow& row : CommandTable()) {
    if (row.Runner != runner || current != row.Name) continue;
    if (!MayRun(f, row.Class)) return;
    const std::string traceName = std::string(RunnerName(runner)) + ":" + row.Name;
    if (!RunBody(f, traceName, row.Name, row.Body, row.Class, row.Stop)) continue;
    if (row.Follow.Kind == TFollowUp::Dispatch)
      current = row.Follow.Name;
    else
      RunFollowUp(f, row.Follow);
  }
}

}  // namespace

void DoCommand(TMainForm& f, const std::string& name) { RunCommand(f, TRunner::DoCommand, name); }

void DoCommand2(TMainForm& f, const std::string& name) { RunCommand(f, TRunner::DoCommand2, name); }

void ControlClick(TMainForm& f, QObject* sender) {
  if (!sender || f.Destroying) return;
  for (const TClickRoute& route : ClickRoutes()) {
    if (route.Sender(f) != sender) continue;
    switch (route.Kind) {
      case TClickRoute::Command:
        RunCommand(f, route.Runner, route.CommandName);
        break;
      case TClickRoute::Block:
        if (!MayRun(f, route.Class)) break;
        if (CommandSeam().Trace) CommandSeam().Trace->push_back(std::string("ControlClick:") + route.Name);
        route.Act(f, sender);
        break;
      case TClickRoute::Feature:
        if (!MayRun(f, route.Class)) break;
        if (RunBody(f, std::string("ControlClick:") + route.Name, route.Name, route.Run, route.Class, nullptr))
          RunFollowUp(f, route.Follow);
        break;
      case TClickRoute::Nothing:
        break;
    }
    return;  // a sender has one row
  }
}

void BoxMouse(TMainForm& f, QObject* sender, const TMouseArgs& args) {
  if (sender && sender == f.ViewerBox)
    ViewerBoxMouse(f, args);
  else
    TilesetBoxMouse(f, sender, args);
}
