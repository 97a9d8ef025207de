#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Object.h"

namespace plk {

class GameObject;

// Base of every behaviour attached to a scene object. The scene calls the reactions below; a
// reaction that is not overridden costs nothing but a virtual call, and the frame's Update and
// LateUpdate not even that after the first: their empty bodies note that the component has
// none, and the frame passes it by.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy (defined in GameObject.h).
  inline bool isActiveAndEnabled() const;

  // Scheduled calls, by operation name, on the object's clock (the play clock on a stage, else
  // the game clock). Scheduling a name twice keeps both; CancelInvoke(name) drops every pending
  // call of that name on this component. Calls run while the object is inactive and are dropped
  // when the component is destroyed.
  void Invoke(const std::string& name, double delaySeconds, std::function<void()> call);
  // On the play clock wherever the component lives: the controller's timers of the stage in play.
  void InvokeOnPlay(const std::string& name, double delaySeconds, std::function<void()> call);
  void InvokeRepeating(const std::string& name, double delaySeconds, double rateSeconds,
                       std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Reactions. Awake: first activation, once. OnEnable/OnDisable: each activation change.
  // Start: before the first Update, once. Trigger reactions come after the physics step.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() { lacks_ |= kUpdate; }
  virtual void LateUpdate() { lacks_ |= kLateUpdate; }
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerStay(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  virtual void OnCollisionEnter(GameObject& /*other*/, float /*speed*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // The reactions of the list above that this component was found to have no body for.
  enum Hook : uint8_t {
    kUpdate = 1,
    kLateUpdate = 2,
  };
  bool Lacks(Hook h) const { return (lacks_ & h) != 0; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  uint8_t lacks_ = 0;  // Hook bits: the empty base ran, so the scene no longer calls it
};

}  // namespace plk
