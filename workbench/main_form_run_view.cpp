// What the window shows of a run beyond the console: the failure line and
// the partial-result mark after a run, and where a suspended run stands.

#include <QLabel>

#include "workbench/byte_text.h"
#include "workbench/escaping.h"
#include "workbench/main_form.h"

namespace qelm {

void MainForm::gui_StartRunReport() {
  lblFailure->hide();
  lblFailure->clear();
  resultPartial_ = false;
  stoppedByUser_ = false;
  gui_MarkTabs();
}

void MainForm::gui_ShowFailure(const std::string& text) {
  runFailed_ = true;
  resultPartial_ = true;
  lblFailure->setText(FromBytes(text + "; the RESULT is partial."));
  lblFailure->setToolTip(lblFailure->text());
  lblFailure->show();
  gui_MarkTabs();
}

MainForm::RunPoint MainForm::currentRunPoint() {
  RunPoint point;
  point.token = engine_->GetVariableByName("token");
  point.type = engine_->GetVariableByName("type");
  point.start = engine_->TokenStartPosition();
  std::int32_t size = 0;
  std::string file;
  point.after = engine_->GetProgress(size, file);
  return point;
}

bool MainForm::freshEvent(const RunPoint& point) {
  if (staleEvent_ && *staleEvent_ != point.token + "." + point.type) staleEvent_.reset();
  return !staleEvent_;
}

void MainForm::gui_ShowRunPoint() {
  const bool suspended = engine_ && runDepth_ > 0 && engine_->IsSuspended();
  if (!suspended) {
    runPointShown_ = 0;
    lblRunPoint->clear();
    return;
  }
  const RunPoint point = currentRunPoint();
  const std::string event = point.token + "." + point.type;
  const bool fresh = freshEvent(point);
  std::string label = "Nest top: " + engine_->GetVariableByName("@state");
  if (point.type == "eot") {
    label += "    Event: end of text: the text is done";
  } else if (fresh && event != ".") {
    label += "    Event: " + EscapedOnOneLine(event);
  }
  lblRunPoint->setText(FromBytes(label));

  // The token is shown only where the page holds the very text being
  // converted. Its place runs from where the tokenizer started to where it
  // stopped, less the blanks it passed over first; its text may differ from
  // the page's (the schema may change its letter case).
  const std::string& text = st_.source.text;
  std::int32_t size = 0;
  std::string file;
  engine_->GetProgress(size, file);
  if (!fresh || !runningSource_ || static_cast<std::size_t>(size) != text.size() || point.token.empty() ||
      point.start < 1 || point.after <= point.start || static_cast<std::size_t>(point.after - 1) > text.size())
    return;
  std::int64_t first = point.start;
  while (point.after - first > static_cast<std::int64_t>(point.token.size()) &&
         static_cast<unsigned char>(text[static_cast<std::size_t>(first - 1)]) < 33)
    ++first;
  if (first == runPointShown_) return;
  if (runPointShown_ == 0) gui_SetCurrentElementAndTabTo("SOURCE");
  runPointShown_ = first;
  buffers_.tbb_Select(*txtSource, first, point.after - first);
}

}  // namespace qelm
