/*
 * Swaps the scene's level object: LoadLevel clears the old one through DestroyLevel, instantiates
 * the prefab for the number and keeps its BaseLevelManager, with begin and finish callbacks around
 * each half.
 */
#include "level/LevelLoader.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "level/BaseLevelManager.h"

BaseLevelManager* LevelLoader::LoadLevel(int number) {
    if (levelObject) DestroyLevel();
    OnBeginLoad.Invoke(std::any(number));
    engine::GameObject* object = engine::Prefabs::Instantiate(path + std::to_string(number), nullptr);
    levelObject = object ? object->GetComponent<BaseLevelManager>() : nullptr;
    if (object && !levelObject) {
        engine::Log::Errorf("Level object {}{} has no level manager", path, number);
        engine::GameObject::Destroy(object);
    }
    level = number;
    // Fires even when nothing was loaded, so a listener must not assume levelObject is set.
    OnFinishLoad.Invoke(std::any(number));
    return levelObject;
}

void LevelLoader::DestroyLevel() {
    if (!levelObject) return;
    OnBeginDestroy.Invoke(std::any(level));
    engine::GameObject* object = &levelObject->gameObject();
    object->SetActive(false);
    engine::GameObject::Destroy(object);
    OnFinishDestroy.Invoke(std::any(level));
    level = 0;
    levelObject = nullptr;
}
