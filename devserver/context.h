#pragma once
// What every operation works with, and the table of operations by "function".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "devserver/db.h"
#include "devserver/form.h"
#include "devserver/mail.h"
#include "devserver/media.h"
#include "devserver/ranking_cache.h"
#include "devserver/reply.h"

namespace devserver {

struct Context {
  Database& db;
  const Media& media;
  Mailer& mailer;
  std::string public_url;  // e.g. "http://127.0.0.1:8765", no trailing "/"
  // Replies kept in the process; each is checked against the database before it serves, so that
  // servers sharing a database never disagree.
  RankingCache rankings;

  // The address of a media path; "" for "".
  std::string url_of(std::string_view media_path) const {
    return media_path.empty() ? "" : public_url + media_url_path(media_path);
  }
};

// Where an operation runs. Hashing and checking a password take a core and 64 MiB for about a tenth
// of a second, so operations that do either run on the hashing pool, away from the threads that
// serve everything else.
enum class Runs { Inline, Hashing };

struct Operation {
  std::function<Reply(const Form& form, Context& context)> run;
  Runs runs = Runs::Inline;
};
using Operations = std::unordered_map<std::string, Operation>;

void add_account_operations(Operations& operations);
void add_recovery_operations(Operations& operations);
void add_ranking_operations(Operations& operations);
void add_rating_operations(Operations& operations);
void add_language_operations(Operations& operations);
void add_catalogue_operations(Operations& operations);
void add_picture_pack_operations(Operations& operations);

Operations all_operations();

}  // namespace devserver
