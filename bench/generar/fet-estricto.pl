#!/usr/bin/perl -0p
# perl fet-estricto.pl EXAMPLE.fet > STRICT.fet
#
# The strict variant of a FET example for the comparison: every
# ConstraintMinDaysBetweenActivities becomes compulsory (weight 100) with a
# minimum of one day, as the program's rule for the sessions of a line; one
# that binds more activities than the week has days, which FET can only
# meet by breaking it, is dropped. Both generators then solve this variant.
my ($dias) = /<Number_of_Days>(\d+)</;
s{<ConstraintMinDaysBetweenActivities>.*?</ConstraintMinDaysBetweenActivities>\n?}{
    my $r = $&;
    my ($n) = $r =~ /<Number_of_Activities>(\d+)</;
    $r =~ s|<Weight_Percentage>[^<]*<|<Weight_Percentage>100<|;
    $r =~ s|<MinDays>[^<]*<|<MinDays>1<|;
    $n > $dias ? "" : $r
}gse;
