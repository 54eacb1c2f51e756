#pragma once

// picProgress: three bars showing how far the engine has read its current
// text, and the name of the file in progress.

#include <QWidget>
#include <cstdint>
#include <string>

namespace qelm {

// The bars' split point x and the third of the height h3, in the box's units:
// W x pos / size and H / 3, each rounded to the nearest whole number (a size
// below 1 counts as 1).
struct ProgressBars {
  int x = 0;
  int h3 = 0;
};
ProgressBars ComputeProgressBars(int width, int height, std::int32_t pos, std::int32_t size);

// The last 19 characters of the file name; a longer name as "..." and its
// last 16; "Vantor is silent ... " for none.
std::string ProgressCaption(const std::string& fileName);

class ProgressBox : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressBox(QWidget* parent) : QWidget(parent) {}

  // Draws the progress of the current text (persistent until the next call).
  void showProgress(std::int32_t pos, std::int32_t size, const std::string& fileName);
  // No engine: persistent drawing off, hidden.
  void hideProgress();

  const ProgressBars& bars() const { return bars_; }
  const std::string& caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool drawing_ = false;
  ProgressBars bars_;
  std::string caption_;
};

}  // namespace qelm
