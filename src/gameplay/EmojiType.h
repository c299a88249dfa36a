/*
 * Lists the two emoji kinds with fixed integer values.
 */
#pragma once

enum class EmojiType : int { happy = 0, sad = 1 };
