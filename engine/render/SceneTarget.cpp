/*
 * Owns an offscreen framebuffer that is rebuilt only when its size or sample count changes. bind()
 * makes or reuses it and directs drawing into it; resolve() then ends the pass and returns the
 * colour texture, which stays owned here. Every step, the destructor included, needs the GL
 * context to be current.
 */
#include "engine/render/SceneTarget.h"

#include "engine/core/Log.h"

namespace engine {

SceneTarget::~SceneTarget() {
    release();
}

void SceneTarget::release() {
    // GL ignores the name 0 in these deletes, so this also works for a target that was never made
    // or has no multisampled buffers.
    glDeleteFramebuffers(1, &m_fbo);
    glDeleteFramebuffers(1, &m_msFbo);
    glDeleteTextures(1, &m_color);
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteRenderbuffers(1, &m_msColor);
    m_fbo = m_msFbo = m_color = m_depth = m_msColor = 0;
    m_made = false;
}

bool SceneTarget::bind(int width, int height, int samples) {
    const bool same = width == m_width && height == m_height && samples == m_samples;
    // Not tried again at a size it failed at: a warning a frame would flood the log.
    if (same && m_failed) return false;
    // After a failure, asking for the same size and samples returns above, but any change leads
    // here and tries again. The old objects are released first because their storage has the old
    // size.
    if (!m_made || !same) {
        release();
        m_width = width;
        m_height = height;
        m_samples = samples;
        glGenTextures(1, &m_color);
        glBindTexture(GL_TEXTURE_2D, m_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps, and this texture has only level 0, so
        // without this it would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering at the border from mixing in colour from the opposite
        // edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        // The depth buffer goes with the buffers drawn into: the multisampled ones when
        // there are samples, since only colour is resolved.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        bool complete = true;
        // With samples there are two framebuffers. m_fbo only receives the resolved colour and is
        // checked before m_msFbo replaces it as the bound one.
        if (samples > 0) {
            complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glGenRenderbuffers(1, &m_msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, m_msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
            glGenFramebuffers(1, &m_msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      m_msColor);
        }
        // Attaches to whichever framebuffer is bound now: m_msFbo with samples, m_fbo without.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (!complete) {
            logWarning("render",
                       "no {}x{} offscreen target ({} samples): the scene is drawn at "
                       "full resolution",
                       width, height, samples);
            // This clears the objects but leaves the recorded size and samples, which the early
            // return needs to recognise the failed request.
            release();
            m_failed = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        m_made = true;
        m_failed = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_samples > 0 ? m_msFbo : m_fbo);
    return true;
}

GLuint SceneTarget::resolve() {
    // A blit is cut to the scissor like a draw, and the passes leave theirs on: the
    // letterbox bars and the banner strip would stay unresolved.
    glDisable(GL_SCISSOR_TEST);
    // Without samples the passes drew straight into m_color and there is nothing to copy. A
    // multisample resolve needs source and destination rectangles of equal size, so any stretching
    // has to happen later, from the texture.
    if (m_samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return m_color;
}

}  // namespace engine
