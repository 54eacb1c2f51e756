// What the window shows of a run beyond the console: the failure line and
// the partial-result mark after a run, and where a suspended run stands.

#include <QLabel>

#include "workbench/byte_text.h"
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

void MainForm::gui_ShowRunPoint() {
  const bool suspended = engine_ && runDepth_ > 0 && engine_->IsSuspended();
  if (!suspended) {
    runPointShown_ = 0;
    lblRunPoint->clear();
    return;
  }
  const std::string token = engine_->GetVariableByName("token");
  const std::string type = engine_->GetVariableByName("type");
  const std::string event = type == "eot" ? std::string("end of text: the text is done") : token + "." + type;
  lblRunPoint->setText(FromBytes("Nest top: " + engine_->GetVariableByName("@state") + "    Event: " + event));

  std::int32_t size = 0;
  std::string file;
  const std::int64_t after = engine_->GetProgress(size, file);
  // The token is shown only where the page holds the very text being
  // converted, and only where that text holds the token (separators skipped
  // before it count from its start position).
  const std::string& text = st_.source.text;
  const std::int64_t first = std::max<std::int64_t>(engine_->TokenStartPosition(),
                                                    after - static_cast<std::int64_t>(token.size()));
  if (!runningSource_ || static_cast<std::size_t>(size) != text.size() || token.empty() || first < 1 ||
      static_cast<std::size_t>(first - 1) + token.size() > text.size() ||
      text.compare(static_cast<std::size_t>(first - 1), token.size(), token) != 0)
    return;
  if (first == runPointShown_) return;
  if (runPointShown_ == 0) gui_SetCurrentElementAndTabTo("SOURCE");
  runPointShown_ = first;
  buffers_.tbb_Select(*txtSource, first, static_cast<Pos>(token.size()));
}

}  // namespace qelm
