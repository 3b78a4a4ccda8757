#include "src/ui/brainrot_catalog/catalog_table.h"

namespace tavik::brainrot_catalog {

// clang-format off
const std::string_view BRAINROT_CATALOG_TABLE = R"table(name|rarity|rarity_color|acquisition|gold_per_hour|owned_qty|sprite_url
Planet Head Gunner|OG|#AF52DE|Lootbox|50|10|/assets/brainrots/app-chibi-001.webp
Beetle Saucer Ring|OG|#AF52DE|Lootbox|42|10|/assets/brainrots/app-chibi-002.webp
Frog Popcorn Cannon|OG|#AF52DE|Lootbox|35|10|/assets/brainrots/app-chibi-003.webp
Octopus Dome Pod|OG|#AF52DE|Lootbox|28|10|/assets/brainrots/app-chibi-004.webp
Robot Pianist|OG|#AF52DE|Lootbox|20|10|/assets/brainrots/app-chibi-005.webp
Jellyfish Scroll Reader|Secret|#FFC107|Lootbox|19|10|/assets/brainrots/app-chibi-006.webp
Shark Portal Door|Secret|#FFC107|Lootbox|18|10|/assets/brainrots/app-chibi-007.webp
Turtle Hot Balloon|Secret|#FFC107|Lootbox|17|10|/assets/brainrots/app-chibi-008.webp
Dragon Crystal Ball|Secret|#FFC107|Lootbox|16|10|/assets/brainrots/app-chibi-009.webp
Mantis Terrarium Box|Secret|#FFC107|Lootbox|15|10|/assets/brainrots/app-chibi-010.webp
Spider Suspension Bridge|Secret|#FFC107|Lootbox|14|10|/assets/brainrots/app-chibi-011.webp
Crab Carousel Barrel|Secret|#FFC107|Lootbox|13|10|/assets/brainrots/app-chibi-012.webp
Owl Snow Globe|Secret|#FFC107|Lootbox|12|10|/assets/brainrots/app-chibi-013.webp
Squid Crystal Stirrer|Secret|#FFC107|Lootbox|11|10|/assets/brainrots/app-chibi-014.webp
Mech Butterfly Bot|Secret|#FFC107|Lootbox|10|10|/assets/brainrots/app-chibi-015.webp
T-Rex Baseball Player|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-016.webp
Aliens Bounce Castle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-017.webp
Ghost Photo Booth|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-018.webp
Crystal Gem Beast|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-019.webp
Seal Window Washer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-020.webp
Clockwork Cuckoo Clock|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-021.webp
Toast Playing Card|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-022.webp
Toaster Robot Arms|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-023.webp
Bear Face Toast|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-024.webp
Boombox Cauldron Chef|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-025.webp
DJ Turntable Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-026.webp
Spellbook Eyeball Crew|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-027.webp
Cosmic Travel Trunk|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-028.webp
Ladder Bot UFO|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-029.webp
Aliens Vending Machine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-030.webp
Construction Crane Carousel|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-031.webp
Starlit Tent Face|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-032.webp
Turtle Umbrella Rowboat|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-033.webp
Snowman Snow Globe|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-034.webp
Rocket Pizza Delivery|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-035.webp
Celestial Fighter Jet|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-036.webp
Galactic Helicopter Bug|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-037.webp
Starlit Steam Engine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-038.webp
Fishing Boat Caster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-039.webp
Turtle Roller Coaster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-040.webp
Aliens Gashapon Capsule|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-041.webp
Tropical Beach Orb|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-042.webp
Creature Arcade Cabinet|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-043.webp
Alien Food Truck|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-044.webp
Crow Cauldron Wizard|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-045.webp
Disco Ball Dancer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-046.webp
Wizard Hat Snail|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-047.webp
Checkered Flag Kart|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-048.webp
Cosmic Mailbox Machine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-049.webp
Alien Gaming Station|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-050.webp
Crane Rig Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-051.webp
Motorcycle Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-052.webp
Jellyfish Snow Globe|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-053.webp
Surfboard Shark|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-054.webp
Lighthouse Keeper Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-055.webp
Hot Air Balloon Dragon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-056.webp
Paper Plane Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-057.webp
Violin Bug Bridge|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-058.webp
Beach Umbrella Crab|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-059.webp
Starlit Egg Pod|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-060.webp
Crystal Ball Owl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-061.webp
Chef Hat Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-062.webp
Sword Stone Lizard|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-063.webp
Bulldozer T-Rex|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-064.webp
Flower Cactus Cart|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-065.webp
Drummer Mushroom|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-066.webp
Theater Stage Ghost|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-067.webp
Crystal Cluster Orb|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-068.webp
Spellbook Witch Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-069.webp
Diving Helmet Gears|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-070.webp
Cosmic Toaster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-071.webp
Cosmic Gem Machine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-072.webp
Harvest Basket Fridge|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-073.webp
Steampunk Film Camera|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-074.webp
Claw Machine Chibi|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-075.webp
Cosmic Robot Blob|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-076.webp
Armored Truck Chibi|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-077.webp
Treetop Smiley Creature|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-078.webp
Crane Arm Generator|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-079.webp
Campfire Tent Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-080.webp
Parachute Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-081.webp
Snow Globe Bulldozer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-082.webp
Galaxy Manta Ray|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-083.webp
Gift Abduction UFO|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-084.webp
Aquarium Airplane|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-085.webp
Helicopter Owl Pilot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-086.webp
Passenger Ferry Boat|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-087.webp
Roller Coaster Creature|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-088.webp
Cosmic Star Snail|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-089.webp
Goggle Eye Mech|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-090.webp
Helmeted Wand Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-091.webp
Roller Coaster Bee|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-092.webp
Starfield Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-093.webp
Koala Tea Table|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-094.webp
Satellite Mail Dish|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-095.webp
Panda Orb Hugger|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-096.webp
Cauldron Bowl Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-097.webp
Trumpet Hat Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-098.webp
Crowned Dragon Orb|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-099.webp
Cosmic Shell Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-100.webp
Butterfly Easel Painter|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-101.webp
Polar Bear Ice Cube|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-102.webp
Crystal Spire Snail|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-103.webp
Penguin Dessert Tray|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-104.webp
Ring Leap Dolphin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-105.webp
Bubble Dome Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-106.webp
Go-Kart Racing Crab|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-107.webp
Cosmic Jellyfish Snow Globe|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-108.webp
Skateboard Flag Astronaut|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-109.webp
Stacked Chest Tower|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-110.webp
Helmeted Wand Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-111.webp
Gurney Cart Lizard|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-112.webp
Ladder Campfire Beetles|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-113.webp
Chef Pancake Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-114.webp
Orchestra Conductor Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-115.webp
Diver Helmet Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-116.webp
Jellyfish Sleeping Slug|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-117.webp
Race Car Shark|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-118.webp
Cable Car Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-119.webp
Lantern Dragon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-120.webp
Juggling Mantis|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-121.webp
Trapeze Wire Spider|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-122.webp
Lighthouse Crab|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-123.webp
Bottled Whale|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-124.webp
Postal Desk Penguin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-125.webp
Globe Desk Owl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-126.webp
Easel Painter Squid|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-127.webp
Van Driver Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-128.webp
Chained Ball Dinosaur|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-129.webp
Hot Air Balloon Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-130.webp
Cactus Pot Garden|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-131.webp
Tea Party Mushroom|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-132.webp
Theater Stage Ghosts|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-133.webp
Crystal Gem Hedgehog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-134.webp
Pottery Wheel Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-135.webp
Alarm Clock|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-136.webp
Star Toast Toaster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-137.webp
Orb Cabinet|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-138.webp
Gem Fridge Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-139.webp
Projector Cube Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-140.webp
Boombox Lantern|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-141.webp
Desktop Computer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-142.webp
Travel Suitcase|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-143.webp
Submarine Launcher|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-144.webp
Alien Elevator|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-145.webp
Umbrella Raincoat Cat|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-146.webp
Skating Snow Globe|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-147.webp
Gift Rocket Penguin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-148.webp
Moon UFO Alien|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-149.webp
Cargo Parachute Plane|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-150.webp
Helicopter Toy Car|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-151.webp
Steam Locomotive|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-152.webp
Jewel Crown Doll|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-153.webp
Bowling Pin Duo|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-154.webp
Caged Star Bear|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-155.webp
Bubble Helmet Astronaut|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-156.webp
Crystal Miner Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-157.webp
Armoured Orb Tortoise|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-158.webp
Potion Hedgehog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-159.webp
Biplane Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-160.webp
Fishing Astronaut Otter|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-161.webp
Beach Chair Gecko|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-162.webp
Taxi Fox|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-163.webp
Ramen Bowl Panda|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-164.webp
Crystal Armadillo|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-165.webp
Telescope Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-166.webp
Alchemist Hedgehog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-167.webp
Propeller Bird|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-168.webp
Rowboat Fishing Seal|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-169.webp
Parasol Beach Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-170.webp
Wheeled Whale|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-171.webp
Clockwork Snail|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-172.webp
Metro Train Car|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-173.webp
Wizard Desk Chameleon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-174.webp
Cosmic Layer Cake|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-175.webp
Fruit Stall Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-176.webp
Sushi Chef Jellyfish|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-177.webp
Welding Jellyfish|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-178.webp
Shark Truck|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-179.webp
Cosmic Parachute Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-180.webp
Crystal Ball Dragon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-181.webp
Robot Barista Counter|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-182.webp
Butterfly DJ Fairy|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-183.webp
Dual Monitor Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-184.webp
Umbrella Cart Crab|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-185.webp
Bubble Bath Whale|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-186.webp
Locomotive Penguin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-187.webp
Chalkboard Owl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-188.webp
Spellbook Reaper|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-189.webp
Forklift Crocodile|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-190.webp
Golden Treasure Chest|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-191.webp
Gas Pump Cactus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-192.webp
Pizza Delivery Mushroom|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-193.webp
Jukebox Fox|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-194.webp
Stargazing Raccoon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-195.webp
Carnival Booth Creature|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-196.webp
Bell Cart Chihuahua|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-197.webp
Phone Booth Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-198.webp
Cable Car Panda|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-199.webp
Pancake Stack Flamingo|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-200.webp
Drumstick Crow Wizard|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-201.webp
Cement Truck Rhino|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-202.webp
Crescent Moon Whale|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-203.webp
Orrery Sea Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-204.webp
Billiards Scorpion|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-205.webp
Flower Pod Astronaut|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-206.webp
Nebula Ghost Dancer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-207.webp
Crystal Golem Throne|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-208.webp
Telescope Jellyfish|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-209.webp
Grandfather Clock Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-210.webp
Cosmic Star Toaster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-211.webp
Galaxy Slot Machine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-212.webp
Bubble Luggage Set|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-213.webp
Lab Ladder Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-214.webp
Circus Tent Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-215.webp
Rain Umbrella Crystal Ball|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-216.webp
Astronaut Snow Globe|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-217.webp
Launch Pad Rocket|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-218.webp
Star Banner Flag|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-219.webp
Starfield Airplane|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-220.webp
Steampunk Helicopter|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-221.webp
Steam Locomotive Engine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-222.webp
Sailboat Panda|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-223.webp
Crescent Moon Creature|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-224.webp
UFO Snail|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-225.webp
Armored Plated Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-226.webp
Skull Saucer Rider|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-227.webp
Card Dealing Bug|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-228.webp
Cannon Arm Beetle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-229.webp
Wizard Hat Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-230.webp
Fairy Wand Canvas|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-231.webp
Brass Telescope Machine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-232.webp
Bumper Car Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-233.webp
Antenna Orb Hedgehog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-234.webp
Staff Wielding Croc|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-235.webp
Cosmic Van Face|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-236.webp
Cub Clockwork Bowl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-237.webp
Starlit Blue Penguin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-238.webp
Coiled Clockwork Rat|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-239.webp
Star Shell Tortoise|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-240.webp
Clockwork Lens Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-241.webp
Teacup Axolotl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-242.webp
Jewelled Vest Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-243.webp
Starlit Crocodile|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-244.webp
Leaping Galaxy Dolphin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-245.webp
Orrery Alien|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-246.webp
Motorcycle Bunny|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-247.webp
Blaster Pug|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-248.webp
Broom Sea Urchin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-249.webp
Laptop Koala|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-250.webp
Book Reading Spider|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-251.webp
Astronaut Penguin Skater|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-252.webp
Big Hat Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-253.webp
Orb Spider Bot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-254.webp
Starlit Squirrel|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-255.webp
Wrench Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-256.webp
Galaxy Narwhal|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-257.webp
Orb Tail Scorpion|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-258.webp
Bowling Pin Cow|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-259.webp
Chef Hat Cow|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-260.webp
Canvas Painting Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-261.webp
Gear Workshop Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-262.webp
Umbrella Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-263.webp
Boombox Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-264.webp
Go-Kart Alien|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-265.webp
Turntable Caterpillar|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-266.webp
Wizard Frog Gavel|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-267.webp
Fire Truck Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-268.webp
Camera Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-269.webp
Glass Dome Jellyfish|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-270.webp
Shark Pilot Jet|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-271.webp
Lizard Treasure Hoard|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-272.webp
Mantis Leaf Perch|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-273.webp
Anchor Claw Crab|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-274.webp
Starlit Tortoise Shell|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-275.webp
Cactus Frog Pot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-276.webp
Mushroom Treasure Haul|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-277.webp
Owl Open Book|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-278.webp
Penguin Bowling Pins|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-279.webp
Octopus Pearl Throne|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-280.webp
Elephant Bathtub Soak|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-281.webp
Wizard Rod Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-282.webp
Bear Birthday Cake|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-283.webp
Cat Library Shelf|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-284.webp
Skeleton Seated Chair|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-285.webp
Shark Bite Surfboard|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-286.webp
Rhino Cowbell Collar|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-287.webp
Hippo Bell Collar|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-288.webp
Mouse Teacup Ride|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-289.webp
Raccoon Taxi Cab|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-290.webp
Rabbit Top Hat|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-291.webp
Flamingo Ballet Pose|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-292.webp
Crocodile Log Float|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-293.webp
Toad Lily Pad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-294.webp
Bunny Crystal Cluster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-295.webp
Skull Flower Garden|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-296.webp
Deer Mushroom Patch|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-297.webp
Jellyfish Lantern Glow|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-298.webp
Cat Grandfather Clock|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-299.webp
Frog Television Set|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-300.webp
Sloth Hammock Moon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-301.webp
Owl Radio Antenna|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-302.webp
Jester Fool Cap|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-303.webp
Cat Arcade Cabinet|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-304.webp
Robot Jetpack Flight|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-305.webp
Penguin Ice Block|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-306.webp
Chameleon Aquarium Tank|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-307.webp
Witch Potion Bottles|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-308.webp
Bear Honey Jar|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-309.webp
Skull Crystal Ball|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-310.webp
Mouse Computer Desk|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-311.webp
Crocodile Briefcase Suit|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-312.webp
Snail Spiral Shell|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-313.webp
Crab Bubble Dome|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-314.webp
Panda Crescent Moon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-315.webp
Lily Pad Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-316.webp
Cosmic Canvas Easel|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-317.webp
Potion Bear Alchemist|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-318.webp
Cosmic Cat Critter|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-319.webp
Acorn Squirrel Feast|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-320.webp
Cosmic Squirrel Sitting|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-321.webp
Jack-o-Lantern Toad|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-322.webp
Spotted Toad Mushroom|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-323.webp
Top Hat Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-324.webp
Night Wolf Howling|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-325.webp
Flower Crown Bunny|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-326.webp
Glowing Mushroom Sprite|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-327.webp
Magician Bear Wand|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-328.webp
Ferris Wheel Mouse|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-329.webp
Cauldron Frog Chef|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-330.webp
Drifting Jellyfish Bell|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-331.webp
VR Headset Gamer Cat|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-332.webp
Hammock Sloth Reading|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-333.webp
Stardust Mouse Dancer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-334.webp
Manta Ray Gliding|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-335.webp
Starfield Crab Claws|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-336.webp
Cosmic Jellyfish Lantern|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-337.webp
Octopus Book Reader|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-338.webp
Keyboard Cat Gamer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-339.webp
Saturn Ring Planet|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-340.webp
Cosmic Cricket Violin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-341.webp
Nebula Butterfly Wings|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-342.webp
Spider Web Spinner|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-343.webp
Scorpion Web Throne|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-344.webp
Lantern Owl Post|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-345.webp
Panda Skull Keeper|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-346.webp
Raccoon Tea Table|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-347.webp
Fox Kit Wanderer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-348.webp
Umbrella Frog Rain|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-349.webp
Clockwork Owl Gears|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-350.webp
Jar Goblin Collector|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-351.webp
Succulent Pot Garden|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-352.webp
Witch Hat Mushroom|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-353.webp
Cosmic Ghost Wisp|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-354.webp
Sparkler Bunny Celebration|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-355.webp
Treasure Chest Loot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-356.webp
Steam Locomotive Train|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-357.webp
Cosmic Door Portal|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-358.webp
Trumpet Creature Musician|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-359.webp
Aquarium Fish Tank|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-360.webp
Cosmic Zeppelin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-361.webp
Starfield Saucer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-362.webp
Lunar Steam Train|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-363.webp
Coral Submarine|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-364.webp
Starlit Camping Tent|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-365.webp
Snow Globe Fish|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-366.webp
Escalator Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-367.webp
Fossil Dragon Orb|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-368.webp
Arcade Cabinet Skull|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-369.webp
Armchair Owl Roost|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-370.webp
Fortune Teller Booth|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-371.webp
Astronaut Screen Bot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-372.webp
Carousel Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-373.webp
Crane Lantern Tower|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-374.webp
Crescent Wizard Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-375.webp
Teacup Squirrel|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-376.webp
Fishing Boat Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-377.webp
Treasure Chest Bear|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-378.webp
Easel Painter Turtle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-379.webp
Bubble Astronaut Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-380.webp
Hover Scooter Bot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-381.webp
Spaceship Shark|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-382.webp
Nebula Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-383.webp
Armchair Koala|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-384.webp
Forklift Bear|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-385.webp
Starry Slug Coil|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-386.webp
Garden Hippo Bloom|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-387.webp
Bathtub Hippo|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-388.webp
Mushroom Cap Whale|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-389.webp
Laptop Wizard Owl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-390.webp
Motorcycle Penguin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-391.webp
Go-Kart Lion|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-392.webp
Go-Kart Hamster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-393.webp
Tea Party Mouse|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-394.webp
Ship Wheel Crocodile|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-395.webp
Canvas Star Frame|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-396.webp
Flag Pig Astronaut|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-397.webp
Celestial Carousel|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-398.webp
Ferris Wheel Tower|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-399.webp
Ice Cream Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-400.webp
Glass Tank Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-401.webp
Noodle Bowl Mantis|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-402.webp
Drifting Whale|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-403.webp
Beach Umbrella Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-404.webp
Space Car Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-405.webp
Rocket Dragon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-406.webp
Fossil Diver|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-407.webp
Chalkboard Wizard Owl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-408.webp
Celestial Jellyfish Snow Globe|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-409.webp
Shark Deck Chair|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-410.webp
Beetle DJ|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-411.webp
Scorpion Arcade|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-412.webp
Penguin Truck|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-413.webp
Butterfly Paper Plane|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-414.webp
Vault Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-415.webp
Koala Bumper Car|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-416.webp
Escalator Panda|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-417.webp
Wizard Rex Cones|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-418.webp
Sewing Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-419.webp
Hacker Octopus|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-420.webp
Fox Printing Press|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-421.webp
Armored Rhino|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-422.webp
Cosmic Bathtub Hippo|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-423.webp
Magic Cabinet Bear|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-424.webp
Astronaut Quill|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-425.webp
Flying Saucer Pilot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-426.webp
Straw Hat Mage|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-427.webp
Celestial Toaster|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-428.webp
Bear Toast Pop|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-429.webp
Clockwork Wind-Up|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-430.webp
Panda Astronomer|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-431.webp
Diver Telescope|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-432.webp
Axolotl Crystal Ball|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-433.webp
Frog Locomotive|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-434.webp
Penguin Space Pod|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-435.webp
Croc Motorcycle|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-436.webp
Dragon Steam Cart|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-437.webp
Penguin Camping Tent|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-438.webp
Duck Umbrella|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-439.webp
Bug Radio Scooter|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-440.webp
Galaxy Music Jar|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-441.webp
Singing Axolotl Cart|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-442.webp
Spider Mech Robot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-443.webp
Turtle Snail Shell|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-444.webp
Nebula Cocktail Cup|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-445.webp
Seal Space Pram|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-446.webp
Stardust Hedgehog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-447.webp
Cosmic Scorpion Sting|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-448.webp
Alien Computer Station|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-449.webp
Microscope Mantis|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-450.webp
Egg Shell Penguin|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-451.webp
Ship Helm Wheel|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-452.webp
Jeweled Slipper Shoe|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-453.webp
Owl Soldier Guard|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-454.webp
Armored Boiler Tank|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-455.webp
Yellow Taxi Cab|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-456.webp
Potion Cauldron Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-457.webp
Stardust Astronaut|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-458.webp
Rainy Umbrella Frog|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-459.webp
Plush Armchair Owl|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-460.webp
Alien Package Clerk|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-461.webp
Galloping Star Dragon|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-462.webp
Starlit Spider Bot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-463.webp
Cosmic Pup Tent|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-464.webp
Taxi Cab Bot|Common|#1F1F1F|Lootbox|1|10|/assets/brainrots/app-chibi-465.webp
)table";
// clang-format on

}  // namespace tavik::brainrot_catalog
