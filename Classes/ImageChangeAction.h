// A timed action that swaps a sprite's image: after its duration the target
// shows the whole picture of the named file, and keeps it.
#pragma once

#include <string>

#include "engine/core/action.h"

class ImageChangeAction : public zk::ActionInterval {
 public:
  // Autoreleased; nullptr for a negative duration.
  static ImageChangeAction* create(const std::string& file_name, float duration);

  virtual const std::string& getFileName() const { return file_name_; }
  virtual bool initWithFileName(const std::string& file_name, float duration);
  virtual bool initWithFileName(const std::string& file_name);

  // Same file and duration, not started.
  Action* Clone() const override;
  // Runs "wait d, then a one-frame animation of the file" on the target as a
  // separate action, so the image is set again on every start.
  void StartWithTarget(zk::Node* target) override;

 public:
  ImageChangeAction() = default;
  ~ImageChangeAction() override = default;

 private:
  std::string file_name_;
};
