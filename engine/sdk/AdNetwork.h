#pragma once
// The simulated ad network: rewarded videos, interstitials and banners, each an
// object made for one placement identifier.
//
// Use of one ad object: make it, register it with a scene object (its callbacks are
// delivered through that object, on the main thread, in a later frame than the call
// that caused them, and not at all once the object is gone), set its callbacks,
// load(), and once didLoad has come, show(). An object shows once. After dispose()
// it delivers nothing more.
//
// What a load answers, how long it takes and what the viewer does come from the
// knobs (SdkKnobs): a placement identifier is tied to its knob by describePlacement().
// The placement of role Rewarded2 is the one whose rewards the network's server
// validates (didSucceed / didFail at the reward point).
//
// One shown video pays once: didEarnReward comes exactly once for a video the viewer
// watched to its reward point, at the server's validation when one comes, otherwise
// at the close (a failed or missing validation included). A video closed before its
// reward point, or whose screen goes away without a close, never pays.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

enum class PlacementRole { Rewarded1, Rewarded2, Interstitial, Banner };

class AdNetwork {
public:
    static void initialize();
    static bool initialized();
    // Which knob answers loads of this placement. An identifier never described
    // follows the knob of its kind's first role (Rewarded1, Interstitial, Banner).
    static void describePlacement(std::string placementId, PlacementRole role);
    // Loads the current engine's network has begun, for one placement (tests).
    static int loadCount(std::string_view placementId);
};

// What ad objects share: registration, loading and disposal.
class NetworkAd : public std::enable_shared_from_this<NetworkAd> {
public:
    virtual ~NetworkAd() = default;
    NetworkAd(const NetworkAd&) = delete;
    NetworkAd& operator=(const NetworkAd&) = delete;

    const std::string& placementId() const { return m_placementId; }
    // Callbacks go through this object from now on.
    void registerWith(GameObject& object) {
        m_via = &object;
        m_registered = true;
    }
    // Not disposed, and the object it was registered with (if any) still lives.
    bool reachable() const { return !m_disposed && (!m_registered || m_via); }
    // Begins a load; a load already under way is replaced by this one.
    void load();
    bool isLoaded() const { return m_loaded; }
    bool isDisposed() const { return m_disposed; }
    virtual void dispose();

    std::function<void()> didLoad;
    std::function<void(const std::string& message)> didFailWithError;
    std::function<void()> willLogImpression;
    std::function<void()> didClick;

protected:
    NetworkAd(std::string placementId, PlacementRole kindRole);
    // Posts `fn` to run on this ad, if it still lives and is not disposed by then.
    void deliver(float delay, std::function<void(NetworkAd&)> fn);
    PlacementRole role() const;

    bool m_loaded = false;
    bool m_shown = false;

private:
    std::string m_placementId;
    PlacementRole m_kindRole;
    Handle<GameObject> m_via;
    bool m_registered = false;
    int m_loadGeneration = 0;
    bool m_disposed = false;
};

class RewardedVideoAd : public NetworkAd {
public:
    static std::shared_ptr<RewardedVideoAd> create(std::string placementId);

    // Shows the loaded video on the full-screen ad card. An object that has not
    // loaded, or has shown already, shows nothing (a warning in the log).
    void show();

    std::function<void()> didSucceed;  // the network's server validated the reward
    std::function<void()> didFail;     // validation failed (or never answered: not called)
    std::function<void()> didClose;
    std::function<void()> videoScreenDestroyed;
    // The one reward of a shown video (see the top of this file); at the close it
    // comes before didClose.
    std::function<void()> didEarnReward;

private:
    using NetworkAd::NetworkAd;
};

class InterstitialAd : public NetworkAd {
public:
    static std::shared_ptr<InterstitialAd> create(std::string placementId);

    // As RewardedVideoAd::show.
    void show();

    std::function<void()> didClose;
    std::function<void()> screenDestroyed;

private:
    using NetworkAd::NetworkAd;
};

enum class BannerSize { Banner50 };  // the network's 50-high banner
enum class BannerPosition { Bottom };

class BannerAd : public NetworkAd {
public:
    static std::shared_ptr<BannerAd> create(std::string placementId, BannerSize size);

    // Puts the loaded banner on screen (the strip along the bottom edge).
    void showAt(BannerPosition position);
    bool onScreen() const { return m_onScreen; }
    // Also takes the banner off the screen.
    void dispose() override;

private:
    using NetworkAd::NetworkAd;
    bool m_onScreen = false;
};

}  // namespace engine
