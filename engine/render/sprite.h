// A textured quad node. Colour and opacity tint the vertices; the program
// state (if any) replaces the standard program and survives texture changes,
// so a new image keeps the sprite's hue state.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/program_state.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

namespace zk {

class Sprite : public Node {
 public:
  // An empty sprite: no texture, draws nothing, still lays out.
  static Sprite* Create();
  // nullptr (and one log line naming the file) when the image is missing.
  static Sprite* Create(const std::string& file);
  static Sprite* Create(const std::string& file, const Rect& rect);
  static Sprite* CreateWithTexture(Texture* texture);
  static Sprite* CreateWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  static Sprite* CreateWithSpriteFrame(SpriteFrame* frame);
  static Sprite* CreateWithSpriteFrameName(const std::string& name);

  const char* TypeName() const override { return "Sprite"; }

  // Through the texture cache; the texture rectangle becomes the whole
  // picture. False (sprite unchanged) when the file cannot be loaded.
  bool SetTexture(const std::string& file);
  // Keeps the rectangle; a null texture leaves the sprite drawing nothing.
  void SetTexture(Texture* texture);
  Texture* GetTexture() const { return texture_.Get(); }

  void SetSpriteFrame(SpriteFrame* frame);
  bool SetSpriteFrame(const std::string& name);
  // Whether `frame` is what the sprite shows (texture and rectangle).
  bool IsFrameDisplayed(const SpriteFrame* frame) const;

  // Pixels of the texture, origin top-left. The content size becomes the
  // untrimmed size (the rectangle's size when none is given).
  void SetTextureRect(const Rect& rect);
  void SetTextureRect(const Rect& rect, bool rotated, Size untrimmed_size);
  const Rect& GetTextureRect() const { return rect_; }
  bool IsTextureRectRotated() const { return rotated_; }

  void SetFlippedX(bool flipped);
  void SetFlippedY(bool flipped);
  bool IsFlippedX() const { return flipped_x_; }
  bool IsFlippedY() const { return flipped_y_; }

  void SetBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc GetBlendFunc() const { return blend_; }

  void SetProgramState(ProgramState* state) { program_state_ = state; }
  ProgramState* GetProgramState() const { return program_state_.Get(); }

  // The file or frame name as the game gave it ("" for pixels-only sprites).
  const std::string& GetImageName() const { return image_name_; }

  // Node-space corners and colours (x, y untransformed), core corner order:
  // the quad that is drawn. It covers only where the picture shows anything
  // (trimmed sheet frames are placed at their offset; a loose picture's
  // clear margin is left out); content size, anchor and bounding box stay
  // those of the whole picture.
  const Quad& GetLocalQuad() const;

  // Off: every sprite's quad covers its whole content, clear margins and
  // all, as before pictures were trimmed (texture coordinates carry on past
  // a trimmed frame, so those show their sheet neighbours). Only to compare
  // what trimming saves; on by default.
  static void SetDrawVisiblePartOnly(bool on);
  static bool DrawsVisiblePartOnly();

  // The quads drawn while the sprite is unturned on screen: the visible part
  // cut along its texture's coverage cells into rectangles (runs of cells
  // in each band of rows, equal runs of neighbouring bands joined), wholly
  // clear cells left out and opaque runs apart from partly clear ones, so
  // that a face is not drawn as its bounding box and the renderer knows
  // which parts hide what lies beneath. One quad (GetLocalQuad) when the
  // texture's cells are unknown or the sprite is drawn turned.
  const std::vector<Quad>& GetLocalParts() const { return parts_; }
  // Off: one quad per visible part, as before the cells were used. Only to
  // compare what they save; on by default.
  static void SetSplitIntoCells(bool on);
  static bool SplitsIntoCells();

  void Draw(Renderer& renderer, const Affine& world) override;

 public:
  Sprite() = default;

 protected:
  bool InitWithTexture(Texture* texture, const Rect& rect, bool rotated);
  void OnDisplayedColorChanged() override { UpdateColors(); }

 private:
  void UpdateGeometry();
  // The quad of `part` of the texture (pixels, within or around the texture
  // rectangle) where it lies in node space.
  void PlaceTextureRect(const Rect& part, Quad* quad) const;
  // parts_ for the visible part `shown` of the (unturned) rectangle.
  void SplitIntoCells(const Rect& shown);
  // The quad of texture pixels x0..x1, y0..y1 (top first) of the unturned
  // rectangle, each edge placed from its own coordinate so that parts
  // sharing an edge meet exactly.
  Quad PlaceCellRun(float x0, float y0, float x1, float y1) const;
  void UpdateColors();

  RefPtr<Texture> texture_;
  RefPtr<ProgramState> program_state_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 frame_offset_;
  Size untrimmed_;
  bool flipped_x_ = false;
  bool flipped_y_ = false;
  BlendFunc blend_ = BlendFunc::AlphaPremultiplied();
  std::string image_name_;
  float frame_left_ = 0, frame_bottom_ = 0;  // the rectangle's corner in node space, unflipped
  Quad quad_{};
  Quad full_quad_{};
  std::vector<Quad> parts_;
  // The same cells drawn while the sprite is turned on screen: pieces that
  // meet only at shared corners (empty: the quad whole).
  std::vector<Quad> turned_parts_;
  bool turned_parts_made_ = false;
};

}  // namespace zk
