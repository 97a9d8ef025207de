/*
 * Starts the background load one frame in, then waits for it to reach the loaded mark.
 */
#include "screens/LoadScreen.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

void LoadScreen::Start() {
  gameObject().scene()->StartSequence(this)
      .WaitFrames(1)
      .Do([this] {
        if (beginLoad) ao = beginLoad();
      })
      .WaitUntil([this] { return !ao || ao->isDone() || ao->progress() == plk::SceneLoad::kLoadedMark; })
      .Do([this] {
        // A missing load, or one that ended at another progress value, stops here: no onLoaded
        // call, no hand-over.
        if (!ao || ao->progress() != plk::SceneLoad::kLoadedMark) return;
        if (onLoaded) onLoaded();
        Invoke("LoadScene", kHandOverDelay, [this] { LoadScene(); });
      });
}

void LoadScreen::LoadScene() {
  if (ao) ao->allowSceneActivation = true;
}
