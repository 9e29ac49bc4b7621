/*
 * Pins the integer behind each member of the scoped enums, all stored as int32_t. The numbers are
 * written out rather than left to position, so members can be reordered freely, but giving one a
 * new number changes what integers already written mean.
 */
#pragma once
// The enumerations that the game server's records carry. On the wire each
// travels as the integer value of its member.

#include <cstdint>

#include "client/model/language.h"

namespace gn {

enum class Channel : int32_t {
  QUARN3D = 0,
  IOS = 1,
  ANDROID = 2,
  COMMON = 3,
};

enum class TutorialStep : int32_t {
  NONE = -1,
  AUTOSYNC_PLAY = 0,
  PROFILE_SETTING = 1,
};

enum class AuthProvider : int32_t {
  GUEST = 0,
  MEMBERSHIP = 1,
};

enum class CardGrade : int32_t {
  // Sits below zero, so a grade whose integer is 0 is C and not EMPTY.
  EMPTY = -1,
  C = 0,
  B = 1,
  A = 2,
  S = 3,
  R = 4,
  NON = 5,
};

enum class ScoreGrade : int32_t {
  None = -1,
  // Grades run three to a difficulty, so HARD_TWO_STAR is 2 * 3 + 1 = 7.
  EASY_ONE_STAR = 0,
  EASY_TWO_STAR = 1,
  EASY_THREE_STAR = 2,
  NORMAL_ONE_STAR = 3,
  NORMAL_TWO_STAR = 4,
  NORMAL_THREE_STAR = 5,
  HARD_ONE_STAR = 6,
  HARD_TWO_STAR = 7,
  HARD_THREE_STAR = 8,
};

enum class MessageType : int32_t {
  CARD = 0,
  NOTICE = 1,
  EVENT = 2,
  GIFT = 3,
};

enum class MessageStatus : int32_t {
  UNCONFIRMED = 0,
  OPENED = 1,
  DELETED = 2,
  EXPIRED = 3,
};

enum class LeagueWeeklyClass : int32_t {
  CLASS_B1 = 0,
  CLASS_B2 = 1,
  CLASS_B3 = 2,
  CLASS_S1 = 3,
  CLASS_S2 = 4,
  CLASS_S3 = 5,
  CLASS_G1 = 6,
  CLASS_G2 = 7,
  CLASS_G3 = 8,
  CLASS_P1 = 9,
  CLASS_P2 = 10,
  CLASS_P3 = 11,
  CLASS_M1 = 12,
  CLASS_M2 = 13,
  CLASS_M3 = 14,
};

enum class ArenaWeeklyClass : int32_t {
  CLASS_M = 0,
};

enum class ADType : int32_t {
  None = 0,
  Lobby = 1,
  Message = 2,
  Reward = 3,
  Schedule = 4,
  Offerwall = 5,
  Announcement = 6,
};

enum class CollectEventBoxOpenType : int32_t {
  // Numbering starts at 5, so a zero-initialised value matches no member.
  GeneralBox = 5,
  PremiumBoxFree = 6,
  PremiumBoxUseItem = 7,
  PremiumBoxDiamond = 8,
};

}  // namespace gn
