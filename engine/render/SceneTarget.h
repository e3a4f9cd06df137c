#pragma once
// The offscreen picture the 3D passes draw into when they are drawn at less than the
// window's resolution (a software renderer pays for every pixel it shades): a colour
// texture with a depth buffer, multisampled behind the scenes when the window is.
// Private to engine/render: the GL backend owns one and stretches its picture over
// the window before the UI overlay goes on top at full resolution.

#include <epoxy/gl.h>

namespace engine {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes the target `width` x `height` pixels with `samples` of anti-aliasing (0: none),
    // keeping the one it has when that matches, and binds it for drawing. False, with
    // the default framebuffer bound again, when the driver cannot give such a target:
    // the caller then draws at full resolution.
    bool bind(int width, int height, int samples);
    // The picture drawn since bind(), as a linearly filtered texture (a multisampled
    // target is resolved into it first). Leaves the read and draw framebuffers unbound
    // and the scissor test off.
    GLuint resolve();

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void release();

    GLuint m_fbo = 0, m_color = 0, m_depth = 0;
    // With anti-aliasing: the multisampled buffers drawn into, resolved into m_color.
    GLuint m_msFbo = 0, m_msColor = 0;
    int m_width = 0, m_height = 0, m_samples = 0;
    bool m_made = false, m_failed = false;
};

}  // namespace engine
