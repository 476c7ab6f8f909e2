// A text label: UTF-8 text at a font size in canvas units, coloured, aligned in its rect and
// wrapped at its width. The server renders it at the size it shows on screen; a missing font
// shows nothing (the server logs it) and the game goes on.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RenderServer.h"
#include "engine/ui/TextAnchor.h"

namespace vz {

class Text : public Graphic {
    VZ_COMPONENT(Text)
  public:
    Text() { color_ = {0.2f, 0.2f, 0.2f, 1}; }

    std::string text;
    float fontSize = 32;  // the em size in canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;  // break lines at the rect's width

    void Draw(UiDrawContext& context) override;
    // The size, in canvas units, of the text as last drawn (its lines, not its rect): a text
    // taller or wider than its rect spills out of it. Zero until drawn.
    glm::vec2 drawnSize() const { return drawnSize_; }
    void OnDestroy() override;

  private:
    void Release();
    // The texture last rendered and what it was rendered for.
    TextureId texture_ = 0;
    int width_ = 0, height_ = 0;
    std::string renderedText_;
    float renderedSize_ = 0;
    bool renderedBold_ = false;
    int renderedWrap_ = 0;
    TextAlign renderedAlign_ = TextAlign::Left;
    std::uint64_t serial_ = 0;
    glm::vec2 drawnSize_{0};
};

}  // namespace vz
