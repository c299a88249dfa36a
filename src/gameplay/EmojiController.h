/*
 * Gives BaseEmojiController a concrete name and adds nothing to it.
 */
#pragma once

#include "gameplay/BaseEmojiController.h"

class EmojiController : public BaseEmojiController {};
