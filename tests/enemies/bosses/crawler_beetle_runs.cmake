# The crawler boss and the beetle through the real binary: each arena walked into from its
# replay, and a picture of the boss at work (docs/world4_crawler.png, docs/world10_beetle.png).
# Included from tests/CMakeLists.txt.

# World 4, level 28: the crawler has come down the right wall and fires across the floor.
dez_picture_run(dez_headless_world4_crawler World4 28 381 380 world4_level28_crawler.txt world4_crawler.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/crawler_data)

# World 10, level 70: up the ledges beside the first pillar; the beetle, risen on the third,
# fires at the player.
dez_picture_run(dez_headless_world10_beetle World10 70 521 520 world10_level70_beetle.txt world10_beetle.png
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/beetle_data)
