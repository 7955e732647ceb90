#ifndef QS_RESOURCE_MANAGER_H
#define QS_RESOURCE_MANAGER_H

#include <fstream>
#include <string>

#include "core/Manager.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "media/Sprite.h"

namespace qs {

const int MAX_SPRITES = 1000;
const int MAX_SOUNDS = 100;
const int MAX_MUSICS = 50;

/// The store of sprites, sounds and music, each kept under a label. Lookups give the
/// resource loaded first under a label; loading and unloading need the manager started.
class ResourceManager : public Manager {
public:
    static ResourceManager& getInstance();
    ~ResourceManager() override;

    /// Empties the stores' counts and starts; -1 when already started.
    int startUp() override;
    /// Deletes every sprite and stops and lets go of every sound and track; their slots and
    /// labels stay until the next start.
    void shutDown() override;

    /// Reads a sprite file of either format and stores the sprite under `label`: 0 or -1.
    int loadSprite(std::string filename, std::string label);
    /// Deletes the first sprite under `label`: 0, or -1 when there is none.
    int unloadSprite(std::string label);
    /// The first sprite under `label`, or null.
    Sprite* getSprite(std::string label) const;

    int loadSound(std::string filename, std::string label);
    /// Removes the first sound under `label`; the later sounds move down a slot.
    int unloadSound(std::string label);
    /// The first sound under `label`, or null. Points at a slot that lives until exit.
    Sound* getSound(std::string label);

    /// `label` must not be empty.
    int loadMusic(std::string filename, std::string label);
    /// Clears the label of the first track under `label`; its slot is not freed.
    int unloadMusic(std::string label);
    /// The first track under `label`, or null. Points at a slot that lives until exit.
    Music* getMusic(std::string label);

    /// Reads a simple sprite file from its start; a new sprite, or null with the reason logged.
    Sprite* loadSimpleSprite(std::ifstream& p_file);
    /// Reads a robust sprite file from its start; a new sprite, or null with the reason logged.
    Sprite* loadRobustSprite(std::ifstream& p_file);

private:
    ResourceManager();

    Sprite* sprite[MAX_SPRITES]; ///< loaded sprites, owned, in loading order
    int sprite_count;            ///< sprites loaded
    Sound sound[MAX_SOUNDS];     ///< sound slots
    int sound_count;             ///< sounds loaded
    Music music[MAX_MUSICS];     ///< music slots; a track never leaves its slot
    int music_count;             ///< tracks loaded
};

} // namespace qs

#endif
