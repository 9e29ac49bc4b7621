#pragma once
// The read-only views through which rankings, notices and timed or ordered
// lists are read without knowing the record's class. The records keep their
// values as public members named as on the wire, so the getters carry a
// "Get" prefix; each answers the member of the same name.

#include <cstdint>
#include <optional>
#include <string>

#include "client/model/leader_card.h"

namespace gn {

class IUser {
 public:
  virtual ~IUser() = default;
  virtual int64_t GetObjectID() const = 0;
  virtual int16_t GetSpecialUserCode() const = 0;
  virtual const std::string& GetNickname() const = 0;
  virtual std::optional<int32_t> GetProfileCode() const = 0;
  virtual const LeaderCard& GetLeaderCard() const = 0;
};

class IUpdatedAt {
 public:
  virtual ~IUpdatedAt() = default;
  virtual int64_t GetUpdatedAt() const = 0;
};

// Up to five songs of a weekly-league row with their scores.
class IRecord {
 public:
  virtual ~IRecord() = default;
  virtual int16_t GetMusic1ID() const = 0;
  virtual int32_t GetScore1() const = 0;
  virtual int16_t GetMusic2ID() const = 0;
  virtual int32_t GetScore2() const = 0;
  virtual int16_t GetMusic3ID() const = 0;
  virtual int32_t GetScore3() const = 0;
  virtual int16_t GetMusic4ID() const = 0;
  virtual int32_t GetScore4() const = 0;
  virtual int16_t GetMusic5ID() const = 0;
  virtual int32_t GetScore5() const = 0;
};

// Up to eight songs of an arena row with their scores.
class IArenaRecord {
 public:
  virtual ~IArenaRecord() = default;
  virtual int16_t GetMusic1ID() const = 0;
  virtual int32_t GetScore1() const = 0;
  virtual int16_t GetMusic2ID() const = 0;
  virtual int32_t GetScore2() const = 0;
  virtual int16_t GetMusic3ID() const = 0;
  virtual int32_t GetScore3() const = 0;
  virtual int16_t GetMusic4ID() const = 0;
  virtual int32_t GetScore4() const = 0;
  virtual int16_t GetMusic5ID() const = 0;
  virtual int32_t GetScore5() const = 0;
  virtual int16_t GetMusic6ID() const = 0;
  virtual int32_t GetScore6() const = 0;
  virtual int16_t GetMusic7ID() const = 0;
  virtual int32_t GetScore7() const = 0;
  virtual int16_t GetMusic8ID() const = 0;
  virtual int32_t GetScore8() const = 0;
};

// The term during which a record is shown (Unix milliseconds; no value: open).
class ITiming {
 public:
  virtual ~ITiming() = default;
  virtual std::optional<int64_t> GetTimeStartAt() const = 0;
  virtual std::optional<int64_t> GetTimeEndAt() const = 0;
};

// A display order.
class ISorted {
 public:
  virtual ~ISorted() = default;
  virtual int16_t GetIndex() const = 0;
};

// Implementations of the interfaces for a record `Self` that holds members
// of the getters' names: derive from IUserOf<Self> in place of IUser, and so on.

template <class Self>
class IUserOf : public IUser {
 public:
  int64_t GetObjectID() const override { return self().objectID; }
  int16_t GetSpecialUserCode() const override { return self().specialUserCode; }
  const std::string& GetNickname() const override { return self().nickname; }
  std::optional<int32_t> GetProfileCode() const override { return self().profileCode; }
  const LeaderCard& GetLeaderCard() const override { return self().leaderCard; }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

template <class Self>
class IUpdatedAtOf : public IUpdatedAt {
 public:
  int64_t GetUpdatedAt() const override { return static_cast<const Self&>(*this).updatedAt; }
};

template <class Self>
class IRecordOf : public IRecord {
 public:
  int16_t GetMusic1ID() const override { return self().music1ID; }
  int32_t GetScore1() const override { return self().score1; }
  int16_t GetMusic2ID() const override { return self().music2ID; }
  int32_t GetScore2() const override { return self().score2; }
  int16_t GetMusic3ID() const override { return self().music3ID; }
  int32_t GetScore3() const override { return self().score3; }
  int16_t GetMusic4ID() const override { return self().music4ID; }
  int32_t GetScore4() const override { return self().score4; }
  int16_t GetMusic5ID() const override { return self().music5ID; }
  int32_t GetScore5() const override { return self().score5; }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

template <class Self>
class IArenaRecordOf : public IArenaRecord {
 public:
  int16_t GetMusic1ID() const override { return self().music1ID; }
  int32_t GetScore1() const override { return self().score1; }
  int16_t GetMusic2ID() const override { return self().music2ID; }
  int32_t GetScore2() const override { return self().score2; }
  int16_t GetMusic3ID() const override { return self().music3ID; }
  int32_t GetScore3() const override { return self().score3; }
  int16_t GetMusic4ID() const override { return self().music4ID; }
  int32_t GetScore4() const override { return self().score4; }
  int16_t GetMusic5ID() const override { return self().music5ID; }
  int32_t GetScore5() const override { return self().score5; }
  int16_t GetMusic6ID() const override { return self().music6ID; }
  int32_t GetScore6() const override { return self().score6; }
  int16_t GetMusic7ID() const override { return self().music7ID; }
  int32_t GetScore7() const override { return self().score7; }
  int16_t GetMusic8ID() const override { return self().music8ID; }
  int32_t GetScore8() const override { return self().score8; }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

template <class Self>
class ITimingOf : public ITiming {
 public:
  std::optional<int64_t> GetTimeStartAt() const override { return self().timeStartAt; }
  std::optional<int64_t> GetTimeEndAt() const override { return self().timeEndAt; }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

template <class Self>
class ISortedOf : public ISorted {
 public:
  int16_t GetIndex() const override { return static_cast<const Self&>(*this).index; }
};

}  // namespace gn
