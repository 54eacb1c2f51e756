#pragma once

// A main window stand-in for the project commands: plain fields, the console
// as one string, and a record of what the commands asked of it.

#include <map>
#include <string>
#include <vector>

#include "workbench/project_commands.h"

class FakeProjectHost : public qelm::ProjectHost {
 public:
  using Element = qelm::ProjectElement;

  std::string appFolder;
  std::string project;
  std::map<Element, std::string> paths;
  std::map<Element, std::string> texts;
  // What the box shows when it is merged; unset = the text as loaded.
  std::map<Element, std::string> boxEdits;
  std::string console;
  qelm::NameFields names;
  std::vector<std::string> reports;
  std::vector<Element> shown;
  int resets = 0;

  std::string applicationFolder() const override { return appFolder; }
  std::string projectPath() const override { return project; }
  void setProjectPath(const std::string& path) override { project = path; }
  std::string elementPath(Element e) const override { return Get(paths, e); }
  void setElementPath(Element e, const std::string& path) override { paths[e] = path; }
  void showElement(Element e) override {
    shown.push_back(e);
    if (auto edit = boxEdits.find(e); edit != boxEdits.end()) {
      texts[e] = edit->second;
      boxEdits.erase(edit);
    }
  }
  std::string elementText(Element e) const override { return Get(texts, e); }
  void loadElement(Element e, const std::string& text) override {
    texts[e] = text;
    boxEdits.erase(e);
  }
  void consoleWrite(const std::string& text) override { console += text; }
  void showNames(const qelm::NameFields& n) override { names = n; }
  void resetCompiler() override { ++resets; }
  void reportException(const tralvex::EngineError& error, const std::string& location) override {
    reports.push_back(std::to_string(error.number()) + " " + error.description() + "|" + location);
  }
  QWidget* dialogParent() override { return nullptr; }

 private:
  static std::string Get(const std::map<Element, std::string>& m, Element e) {
    const auto it = m.find(e);
    return it == m.end() ? std::string() : it->second;
  }
};
