/*
 * Makes the players trade heroes by swapping the two entries of the players array, after trading
 * the steering state between the heroes. It does without beginUse: the user still gets 1 gold, but
 * no target is set.
 */
#include "items/PotionChange.h"

#include <utility>

#include "heroes/Player.h"

ALLEGRO_SAMPLE* PotionChange::swap = nullptr;

PotionChange::PotionChange() : Item(kPotionChange) {}

void PotionChange::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void PotionChange::action(Map*, const EntityList&, Player** players, Player* user) {
    user->gold += 1;
    Player* first = players[0];
    Player* second = players[1];
    // The keys each player holds keep acting on the hero that player now steers.
    std::swap(first->direction, second->direction);
    std::swap(first->upHeld, second->upHeld);
    std::swap(first->downHeld, second->downHeld);
    std::swap(first->leftHeld, second->leftHeld);
    std::swap(first->rightHeld, second->rightHeld);
    // Gold, slots and class stay with each hero.
    std::swap(players[0], players[1]);
}

void PotionChange::playUseSound() { makeSound(swap, "resources/sound/swap.wav"); }
